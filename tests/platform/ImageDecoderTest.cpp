#include "platform/ImageDecoder.h"
#include "platform/HeifReader.h"
#include "support/IconTestImages.h"

#include <QFile>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

// 8 by 4: red left half, blue right half.
QImage twoHalves() {
    QImage image(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/icons/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

bool near(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

TEST(ImageDecoder, ReadsEveryQtFormatWeAccept) {
    struct Case {
        const char* format;
        int tolerance; // lossy formats blur the colours a little
    };
    const Case cases[] = {{"gif", 0}, {"png", 0}, {"tiff", 0}, {"jpeg", 40}, {"webp", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Qt writes no GIF, so that one comes from a fixture.
        const QImage image = ImageDecoder::decode(c.format == std::string_view("gif")
                                                      ? fixture("two-halves.gif")
                                                      : IconTestImages::encoded(twoHalves(), c.format));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(8, 4));
        EXPECT_TRUE(near(image.pixel(0, 0), qRgb(255, 0, 0), c.tolerance));
        EXPECT_TRUE(near(image.pixel(7, 3), qRgb(0, 0, 255), c.tolerance));
    }
}

TEST(ImageDecoder, ReadsHeicThroughLibheif) {
    const QByteArray bytes = IconTestImages::heic(twoHalves());
    if (bytes.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make a fixture with";
    EXPECT_TRUE(HeifReader::canRead(bytes));
    const QImage image = ImageDecoder::decode(bytes);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(8, 4));
    EXPECT_TRUE(near(image.pixel(0, 0), qRgb(255, 0, 0), 40));
    EXPECT_TRUE(near(image.pixel(7, 3), qRgb(0, 0, 255), 40));
}

TEST(ImageDecoder, HeicOrientationIsAppliedOnlyWhenAsked) {
    const QByteArray bytes = IconTestImages::heic(twoHalves(), heif_orientation_rotate_90_cw);
    if (bytes.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make a fixture with";
    const QImage stored = ImageDecoder::decode(bytes, ImageDecoder::Orientation::asStored);
    const QImage turned = ImageDecoder::decode(bytes, ImageDecoder::Orientation::applied);
    EXPECT_EQ(stored.size(), QSize(8, 4));
    ASSERT_EQ(turned.size(), QSize(4, 8));
    // Turned clockwise, the red left half ends up on top.
    EXPECT_TRUE(near(turned.pixel(0, 0), qRgb(255, 0, 0), 40));
    EXPECT_TRUE(near(turned.pixel(3, 7), qRgb(0, 0, 255), 40));
}

TEST(ImageDecoder, RefusesWhatIsNoUsableImage) {
    const QByteArray heicBytes = IconTestImages::heic(twoHalves());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", "just some words, not an image\n"},
        {"truncated PNG", IconTestImages::encoded(twoHalves(), "png").left(40)},
        {"truncated HEIC", heicBytes.left(heicBytes.size() / 2)},
        {"PNG claiming 20000 x 20000", IconTestImages::pngClaiming(20000, 20000)},
        {"PNG claiming 65535 x 1000", IconTestImages::pngClaiming(65535, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ImageDecoder::decode(c.bytes).isNull());
    }
}

TEST(ImageDecoder, HeifReaderRefusesImagesAboveTheLimit) {
    const QByteArray bytes = IconTestImages::heic(twoHalves());
    if (bytes.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make a fixture with";
    EXPECT_TRUE(HeifReader::read(bytes, false, 31).isNull());
    EXPECT_FALSE(HeifReader::read(bytes, false, 32).isNull());
}

TEST(ImageDecoder, DecodeFileReadsTheFileAndFailsQuietlyWhenItIsMissing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IconTestImages::encoded(twoHalves(), "png"));
    file.close();
    EXPECT_EQ(ImageDecoder::decodeFile(path).size(), QSize(8, 4));
    EXPECT_TRUE(ImageDecoder::decodeFile(path + ".missing").isNull());
}
