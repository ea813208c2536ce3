#include "platform/ImageDecoder.h"
#include "platform/HeifReader.h"
#include "support/IconTestImages.h"

#include <QFile>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

heif_error appendBytes(heif_context*, const void* data, size_t size, void* target) {
    static_cast<QByteArray*>(target)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Encodes the image as HEIC with libheif's HEVC encoder, optionally with an
// orientation box; empty when this libheif has no HEVC encoder.
QByteArray heic(const QImage& image, heif_orientation orientation = heif_orientation_normal) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 100);
    heif_image* img = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &img);
    heif_image_add_plane(img, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_context_encode_image(context, img, encoder, options, nullptr);
    heif_encoding_options_free(options);
    QByteArray bytes;
    heif_writer writer{1, appendBytes};
    heif_context_write(context, &writer, &bytes);
    heif_image_release(img);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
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
    const QByteArray bytes = heic(twoHalves());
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
    const QByteArray bytes = heic(twoHalves(), heif_orientation_rotate_90_cw);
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
    const QByteArray heicBytes = heic(twoHalves());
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
    const QByteArray bytes = heic(twoHalves());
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
