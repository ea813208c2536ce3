/*
 * Feeds small synthetic pictures to the background remover and compares single pixels of the
 * result. The rules pinned down are that white is removed only where it connects to the corners,
 * that three opaque white corners are required, and that a pixel fades according to its lowest
 * channel between 205 and 255. Both forms are covered, the one taking an image and the one taking
 * encoded bytes, and also the path through the upload square. Refusals arrive as exceptions whose
 * kind and message are checked.
 */
#include "services/IconBackgroundRemover.h"
#include "services/IconUploadImage.h"

#include "support/IconTestImages.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Failure = IconBackgroundRemover::Failure;

namespace {

// Gives gtest a pixel it can compare as a unit and print readably. The channels are premultiplied,
// so half-transparent red has r near 128, not 255.
struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& p) {
        return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }
};

// The bytes of the working bitmap: premultiplied, in the order R, G, B, A.
Rgba at(const QImage& image, int x, int y) {
    // The four-byte step and the channel order below hold only for this format, which is why it is
    // checked before the bytes are read.
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    const uchar* p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A call that throws nothing is recorded as a test failure. The value returned then is a kind that
// no caller here expects, so the comparison fails as well.
Failure::Kind failureOf(const QImage& image) {
    try {
        IconBackgroundRemover::removingWhiteBackground(image);
    } catch (const Failure& f) {
        return f.kind();
    }
    ADD_FAILURE() << "no failure";
    return Failure::Kind::unwritable;
}

} // namespace

TEST(IconBackgroundRemover, RedDiscLosesItsWhiteAndItsPinkFringe) {
    const QImage original = IconTestImages::redDiscOnWhite();
    const QImage result = IconBackgroundRemover::removingWhiteBackground(original);
    ASSERT_EQ(result.size(), QSize(512, 512));
    EXPECT_EQ(at(result, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(result, 511, 511), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(result, 256, 256), (Rgba{255, 0, 0, 255}));

    // Brought to the same premultiplied format as the result, so that untouched pixels can be
    // compared byte for byte.
    const QImage drawn = original.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int fringe = 0;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const Rgba before = at(drawn, x, y);
            const Rgba after = at(result, x, y);
            // The lowest channel decides whiteness: pure red has 0 and belongs to the picture,
            // while a pale pink such as (255, 230, 230) has 230 and may fade.
            if (std::min({before.r, before.g, before.b}) < 205) {
                ASSERT_EQ(after, before) << "pixel of the picture changed at " << x << ", " << y;
            } else if (after.a > 0) {
                // What is left of the rim is red at partial opacity, not pinkish white.
                ++fringe;
                // Strictly above, because a pixel at exactly 205 counts as white yet keeps its
                // full opacity.
                if (std::min({before.r, before.g, before.b}) > 205) {
                    EXPECT_LT(after.a, 255);
                }
                // Dividing by alpha undoes the premultiplication. Pink (255, 230, 230) becomes
                // (128, 103, 103, 128), and 103 * 255 / 128 gives 205; the limit of 206 leaves one
                // step for rounding.
                EXPECT_LE(after.g * 255 / after.a, 206) << x << ", " << y;
            }
        }
    }
    // Without this the loop could pass on a result that had no rim pixels left at all.
    EXPECT_GT(fringe, 0);
}

// Being white is not enough to be removed: the pixel must be reachable from a corner through other
// white pixels. The black ring cuts off its inside, which therefore keeps full opacity at the
// centre and at a point diagonal to it.
TEST(IconBackgroundRemover, WhiteEnclosedByARingStaysOpaque) {
    const QImage result = IconBackgroundRemover::removingWhiteBackground(IconTestImages::ringOnWhite());
    EXPECT_EQ(at(result, 2, 2), (Rgba{0, 0, 0, 0}));           // outside the ring
    EXPECT_EQ(at(result, 16, 32), (Rgba{0, 0, 0, 255}));       // the ring
    EXPECT_EQ(at(result, 32, 32), (Rgba{255, 255, 255, 255})); // inside the ring
    EXPECT_EQ(at(result, 20, 20), (Rgba{255, 255, 255, 255}));
}

// One covered corner leaves three white ones, and the background goes while the black corner stays
// as it was. With two covered corners the picture is refused.
TEST(IconBackgroundRemover, ThreeWhiteCornersAreEnoughTwoAreNot) {
    const QImage oneCorner = IconTestImages::logoOnWhite(1);
    const QImage result = IconBackgroundRemover::removingWhiteBackground(oneCorner);
    EXPECT_EQ(at(result, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(result, 63, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(result, 63, 63), (Rgba{0, 0, 0, 0}));

    EXPECT_EQ(failureOf(IconTestImages::logoOnWhite(2)), Failure::Kind::noWhiteBackground);
    QImage transparent(16, 16, QImage::Format_ARGB32);
    // The colour is still white at alpha 0, since this format does not premultiply. A corner test
    // that looked at the colour alone would accept the picture.
    transparent.fill(qRgba(255, 255, 255, 0));
    EXPECT_EQ(failureOf(transparent), Failure::Kind::noWhiteBackground);
    // Nearly opaque white is not enough: alpha 239 is below the bar.
    transparent.fill(qRgba(255, 255, 255, 239));
    EXPECT_EQ(failureOf(transparent), Failure::Kind::noWhiteBackground);
}

// The upload picture fits artwork that is not square into a 512 by 512 square with
// transparent bands; the white of the artwork goes all the same, whether it is removed
// while uploading a file or later from the icon already in Jamf Pro.
TEST(IconBackgroundRemover, WhiteGoesFromArtworkFittedIntoTheUploadSquare) {
    // A 300 by 200 picture scales to about 512 by 341, which leaves clear bands above and below;
    // 200 by 300 leaves them at the sides. The square's own corners are then transparent, so the
    // white has to be recognised at the corners of the artwork instead.
    const QSize sizes[] = {{200, 200}, {300, 200}, {200, 300}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QImage art(size, QImage::Format_RGB32);
        art.fill(Qt::white);
        {
            // The block ends the painter before the picture is saved.
            QPainter painter(&art);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 0, 0));
            painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), 50, 50);
        }
        const QString path =
            dir.filePath(QStringLiteral("disc-%1x%2.png").arg(size.width()).arg(size.height()));
        ASSERT_TRUE(art.save(path));

        // The second argument asks for the white to be removed while fitting. Passing false keeps
        // the white, so the next call starts from an uploaded icon that still has its background.
        const QImage uploaded = IconTestImages::decodedPng(IconUploadImage::fitted(path, true));
        const QImage cleanedLater = IconTestImages::decodedPng(
            IconBackgroundRemover::removingWhiteBackground(IconUploadImage::fitted(path, false)));
        for (const QImage& result : {uploaded, cleanedLater}) {
            ASSERT_EQ(result.size(), QSize(512, 512));
            // Colours in this format are not multiplied by alpha, so a faint white pixel still
            // reads as white in the count below.
            const QImage pixels = result.convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(QColor::fromRgba(pixels.pixel(256, 256)), QColor(255, 0, 0));
            int whiteLeft = 0;
            for (int y = 0; y < 512; ++y) {
                for (int x = 0; x < 512; ++x) {
                    const QRgb p = pixels.pixel(x, y);
                    // Faded rim pixels end up near 205 in their lowest channel, so a threshold of
                    // 230 passes over them and counts real white that is still visible.
                    whiteLeft += qAlpha(p) > 0 && std::min({qRed(p), qGreen(p), qBlue(p)}) >= 230 ? 1 : 0;
                }
            }
            EXPECT_EQ(whiteLeft, 0);
        }
    }
}

// The corners are transparent here as well, as in the fitted artwork above, but the white is the
// logo itself: a round shape does not fill the corners of its own bounds, so the picture must be
// refused.
TEST(IconBackgroundRemover, WhiteArtworkOnTransparencyIsNoBackground) {
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(8, 8, 48, 48));
    }
    EXPECT_EQ(failureOf(logo), Failure::Kind::noWhiteBackground);
}

TEST(IconBackgroundRemover, SoftEdgeFollowsTheWhitenessOfEachPixel) {
    // A white 3 by 3 square whose centre holds the colour under test; the centre is
    // reached from the corners whenever it counts as white.
    struct Case {
        QRgb centre;
        Rgba expected;
    };
    // With k = (255 - lowest channel) / 50, alpha becomes 255k and each premultiplied channel c
    // becomes c - 255(1 - k), rounded. For 230, k is 0.5: alpha 127.5 gives 128 and 230 - 127.5
    // gives 103. For (210, 255, 255), k is 0.9: alpha 230, red 210 - 25.5 gives 185, the others
    // 230. At 205, k reaches 1 and nothing changes.
    const Case cases[] = {
        {qRgb(255, 255, 255), {0, 0, 0, 0}},         // pure white: gone
        {qRgb(230, 230, 230), {103, 103, 103, 128}}, // light grey: half opacity, pushed from white
        {qRgb(210, 255, 255), {185, 230, 230, 230}}, // k = 0.9
        {qRgb(255, 230, 230), {128, 103, 103, 128}}, // pinkish rim: redder, half opacity
        {qRgb(205, 205, 205), {205, 205, 205, 255}}, // exactly at the bar: kept
        {qRgb(204, 255, 255), {204, 255, 255, 255}}, // below the bar: not part of the background
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qRed(c.centre));
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        image.setPixel(1, 1, c.centre);
        EXPECT_EQ(at(IconBackgroundRemover::removingWhiteBackground(image), 1, 1), c.expected);
    }
    // A whole light grey background keeps half its opacity.
    QImage grey(4, 4, QImage::Format_RGB32);
    // Grey 230 corners pass as white corners, so the corner test does not ask for pure white.
    grey.fill(qRgb(230, 230, 230));
    EXPECT_EQ(at(IconBackgroundRemover::removingWhiteBackground(grey), 3, 2), (Rgba{103, 103, 103, 128}));
}

// A fill that called itself once per pixel could go a million calls deep here and exhaust the
// stack.
TEST(IconBackgroundRemover, LargeWhiteAreaNeedsNoRecursion) {
    QImage white(1000, 1000, QImage::Format_RGB32);
    white.fill(qRgb(255, 255, 255));
    const QImage result = IconBackgroundRemover::removingWhiteBackground(white);
    EXPECT_EQ(at(result, 499, 499), (Rgba{0, 0, 0, 0}));
}

TEST(IconBackgroundRemover, BytesInPngBytesOut) {
    // In a picture of one pixel all four corners are the same pixel, which must neither be refused
    // nor read out of bounds.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(255, 255, 255));
    const QImage single = IconTestImages::decodedPng(
        IconBackgroundRemover::removingWhiteBackground(IconTestImages::encoded(one, "png")));
    ASSERT_EQ(single.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(single.pixel(0, 0)), 0);

    // JPEG has no alpha channel, so the result cannot keep the input's format. Its compression
    // also blurs colours near edges, so just the opacity is checked, at points well away from the
    // rim.
    const QImage fromJpeg = IconTestImages::decodedPng(IconBackgroundRemover::removingWhiteBackground(
        IconTestImages::encoded(IconTestImages::redDiscOnWhite(), "jpeg")));
    ASSERT_EQ(fromJpeg.size(), QSize(512, 512));
    EXPECT_TRUE(fromJpeg.hasAlphaChannel());
    EXPECT_EQ(qAlpha(fromJpeg.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(fromJpeg.pixel(256, 256)), 255);
}

TEST(IconBackgroundRemover, UnreadableBytesSayWhy) {
    // Text, no bytes at all, and a PNG that claims 900 million pixels, about 3.6 GB at four bytes
    // each. All three must end in the same failure kind.
    const QByteArray cases[] = {QByteArray("plain text, no image\n"), QByteArray(),
                                IconTestImages::pngClaiming(30000, 30000)};
    for (const QByteArray& bytes : cases) {
        try {
            IconBackgroundRemover::removingWhiteBackground(bytes);
            ADD_FAILURE() << "no failure for " << bytes.left(20).toStdString();
        } catch (const Failure& f) {
            EXPECT_EQ(f.kind(), Failure::Kind::unreadable);
            EXPECT_EQ(f.message(), "Could not read the image.");
            EXPECT_STREQ(f.what(), "Could not read the image.");
        }
    }
    // These failures are built directly; no picture in these tests provokes the unwritable kind.
    EXPECT_EQ(Failure(Failure::Kind::noWhiteBackground).message(),
              "This icon has no white background to remove (its corners are not opaque white).");
    EXPECT_EQ(Failure(Failure::Kind::unwritable).message(), "Could not write the PNG.");
}
