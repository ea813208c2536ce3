#include "look/Eyebrow.h"
#include "look/GlassBackdrop.h"
#include "look/GlassCard.h"
#include "look/KindBadge.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "support/Contrast.h"

#include <QGlyphRun>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TintCase {
    const char* hex;
    QColor expected;
};

TEST(SharedLook, KindBadgeTintReadsHexOrFallsBackToGrey) {
    const QColor grey = Tokens::systemGray();
    const TintCase cases[] = {
        {"#FF9500", QColor(0xFF, 0x95, 0x00)},
        {"  #0a84ff\t", QColor(0x0A, 0x84, 0xFF)},
        {"#F90", QColor(0xFF, 0x99, 0x00)}, // three digits are widened
        {"", grey},
        {"FF9500", grey},   // no "#"
        {"#FF95", grey},    // four digits
        {"#FF95000", grey}, // seven digits
        {"#GG9500", grey},
    };
    for (const TintCase& c : cases)
        EXPECT_EQ(KindBadge::tintFor(QString::fromLatin1(c.hex)).rgba(), c.expected.rgba()) << c.hex;
}

// Fonts are handed out from one per size and weight: a caller that changes its copy
// changes no one else's.
TEST(SharedLook, SystemFontsAreOnePerSizeAndWeightAndCopiesStayApart) {
    QFont changed = Tokens::system(11, QFont::DemiBold);
    changed.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    changed.setPixelSize(30);
    const QFont again = Tokens::system(11, QFont::DemiBold);
    EXPECT_EQ(again.pixelSize(), 11);
    EXPECT_EQ(again.weight(), QFont::DemiBold);
    EXPECT_EQ(again.letterSpacing(), 0.0);
    const QFont other = Tokens::system(11);
    EXPECT_EQ(other.pixelSize(), 11);
    EXPECT_EQ(other.weight(), QFont::Normal);
    EXPECT_EQ(Tokens::system(13, QFont::Bold).weight(), QFont::Bold);
    EXPECT_EQ(Tokens::system(13, QFont::Bold).family(), Tokens::system(24).family());
}

TEST(SharedLook, EyebrowShowsUpperCase) {
    Eyebrow e(QStringLiteral("Recent Ondrel projects"));
    EXPECT_EQ(e.text(), QStringLiteral("RECENT ONDREL PROJECTS"));
    EXPECT_EQ(e.font().pixelSize(), 11);
    EXPECT_EQ(e.font().weight(), QFont::DemiBold);
}

// What the colours are for: text reads on the surfaces it sits on in both appearances,
// the levels of text stay apart, and states a user tells apart by colour look different.
TEST(SharedLook, ColoursReadOnTheirSurfacesAndKeepStatesApart) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QColor window = dark ? QColor("#323232") : QColor("#ECECEC");
        const QColor card = over(Tokens::cardBackground(dark), window);
        for (const QColor& ground : {window, card, over(Tokens::panelBackground(dark), window)}) {
            EXPECT_GE(contrast(Tokens::ink(dark), ground), 7.0);
            EXPECT_GE(contrast(Tokens::secondaryText(dark), ground), 3.0);
        }
        // Each level of text is fainter than the one above it, and none vanishes.
        const QColor levels[] = {Tokens::ink(dark), Tokens::secondaryText(dark), Tokens::tertiaryText(dark),
                                 Tokens::quaternaryText(dark)};
        for (int i = 1; i < 4; ++i)
            EXPECT_GT(contrast(levels[i - 1], card), contrast(levels[i], card)) << "level " << i;
        EXPECT_GT(contrast(Tokens::quaternaryText(dark), card), 1.05);
        // A selected row shows against the card; the accent is no text colour.
        EXPECT_GT(contrast(over(Tokens::selectionFill(dark), card), card), 1.1);
        EXPECT_GE(contrast(Tokens::accent(dark), card), 3.0);
    }
    // The appearance-following colours really follow it.
    EXPECT_NE(Tokens::ink(false), Tokens::ink(true));
    EXPECT_NE(Tokens::panelBackground(false), Tokens::panelBackground(true));
    // Passed, failed, warned and informed read as four different states.
    const QColor states[] = {Tokens::success(), Tokens::error(), Tokens::warning(), Tokens::info()};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(std::abs(states[i].hueF() - states[j].hueF()), 0.04) << i << " and " << j;
    // Output panels are dark in both appearances, with readable text and captions.
    EXPECT_GE(contrast(Tokens::xmlText(), Tokens::xmlPanel()), 7.0);
    EXPECT_GE(contrast(Tokens::xmlCaption(), Tokens::xmlPanel()), 3.0);

    QPalette dark;
    dark.setColor(QPalette::Window, QColor("#323232"));
    QPalette light;
    light.setColor(QPalette::Window, QColor("#ECECEC"));
    EXPECT_TRUE(Tokens::isDark(dark));
    EXPECT_FALSE(Tokens::isDark(light));
}

TEST(SharedLook, FontsHaveTheirPixelSizesAndWeights) {
    EXPECT_EQ(Tokens::field().pixelSize(), 13);
    EXPECT_EQ(Tokens::rowTitle().weight(), QFont::DemiBold);
    EXPECT_EQ(Tokens::sectionHeader().weight(), QFont::Bold);
    EXPECT_EQ(Tokens::help().pixelSize(), 11);
    EXPECT_EQ(Tokens::mono().pixelSize(), 12);
    EXPECT_TRUE(QFontInfo(Tokens::mono()).fixedPitch());
}

// Output is shown as it is: a monospaced "=>" in a code requirement or "!=" in a
// script is drawn as its two characters, never joined into an arrow or a sign.
TEST(SharedLook, MonospacedTextDrawsNoLigatures) {
    const QFont font = Tokens::monospaced(24);
    for (const QString& pair : {QStringLiteral("=>"), QStringLiteral("!="), QStringLiteral("->")}) {
        QTextLayout layout(pair, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> drawn;
        for (const QGlyphRun& run : layout.glyphRuns())
            drawn += run.glyphIndexes();
        // The glyphs the font maps the two characters to, before any substitution.
        EXPECT_EQ(drawn, QRawFont::fromFont(font).glyphIndexesForString(pair)) << pair.toStdString();
    }
}

TEST(SharedLook, BackdropLayersDifferBetweenLightAndDark) {
    QImage light(200, 100, QImage::Format_ARGB32);
    QImage dark(200, 100, QImage::Format_ARGB32);
    {
        QPainter p(&light);
        GlassBackdrop::paint(p, QRectF(0, 0, 200, 100), false);
    }
    {
        QPainter p(&dark);
        GlassBackdrop::paint(p, QRectF(0, 0, 200, 100), true);
    }
    // Light is near #F2F2F7 away from the glows; dark is a deep blue.
    const QColor l = light.pixelColor(100, 2);
    EXPECT_GT(l.lightness(), 220);
    const QColor d = dark.pixelColor(100, 50);
    EXPECT_LT(d.lightness(), 60);
    EXPECT_GT(d.blue(), d.red());
}

// The backdrop as drawn by filling each glow over the whole rectangle.
QImage wholeGlowsBackdrop(QSize size, const QRectF& r, bool dark) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    // Each glow spans the unit square mapped onto the rectangle, fading to clear at its radius.
    const auto glow = [&](QPointF centre, double radius, QColor color) {
        QRadialGradient g(centre, radius);
        g.setStops({{0, color}, {1, QColor(color.red(), color.green(), color.blue(), 0)}});
        p.setTransform(QTransform(r.width(), 0, 0, r.height(), r.x(), r.y()));
        p.fillRect(QRectF(0, 0, 1, 1), g);
        p.resetTransform();
    };
    const auto tone = [](const char* hex, double opacity) {
        QColor c(QString::fromLatin1(hex));
        c.setAlphaF(float(opacity));
        return c;
    };
    if (dark) {
        QLinearGradient base(r.topLeft(), r.bottomRight());
        base.setColorAt(0, QColor(0x12, 0x2C, 0x4C));
        base.setColorAt(1, QColor(0x0A, 0x16, 0x26));
        p.fillRect(r, base);
        glow({0.15, 0.10}, 0.65, tone("#3E8ECA", 0.22));
        glow({0.85, 0.90}, 0.60, tone("#22609A", 0.18));
    } else {
        p.fillRect(r, QColor(0xF2, 0xF2, 0xF7));
        glow({0.20, 0.20}, 0.60, tone("#007AFF", 0.08));
        glow({0.80, 0.80}, 0.60, tone("#AF52DE", 0.06));
    }
    return img;
}

// The backdrop fills each glow only where it reaches: every pixel must still be the one the
// whole-rectangle fill gives, at the window sizes, odd and tiny ones, and off the origin.
TEST(SharedLook, BackdropPixelsAreThoseOfGlowsOverTheWholeRectangle) {
    const struct {
        QSize image;
        QRectF rect;
    } cases[] = {
        {{820, 736}, {0, 0, 820, 736}},   {{1280, 800}, {0, 0, 1280, 800}}, {{300, 900}, {0, 0, 300, 900}},
        {{1200, 150}, {0, 0, 1200, 150}}, {{333, 257}, {17, 9, 301, 233}},  {{3, 2}, {0, 0, 3, 2}},
    };
    for (const auto& c : cases)
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.image.width() << "x" << c.image.height() << (dark ? " dark" : " light"));
            QImage drawn(c.image, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::black);
            {
                QPainter p(&drawn);
                GlassBackdrop::paint(p, c.rect, dark);
            }
            EXPECT_TRUE(drawn == wholeGlowsBackdrop(c.image, c.rect, dark));
        }
}

TEST(SharedLook, GlassCardDrawsMaterialWithBorder) {
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        GlassCard::paint(p, QRectF(0, 0, 40, 40), 8, false);
    }
    const QColor centre = img.pixelColor(20, 20);
    EXPECT_NEAR(centre.alphaF(), 0.8, 0.02);    // the regular material: window colour at 80 %
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0); // rounded corner stays clear
}

// Symbols are kept once drawn: each colour, size and pixel ratio still gets its own.
TEST(SharedLook, KeptSymbolsAreThoseOfTheirColourSizeAndRatio) {
    const auto onlyColour = [](const QImage& img, const QColor& colour) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (const QColor c = img.pixelColor(x, y); c.alpha() > 200 && c.rgb() != colour.rgb())
                    return false;
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(onlyColour(Symbols::pixmap("house", 24, Qt::red).toImage(), Qt::red));
        EXPECT_TRUE(onlyColour(Symbols::pixmap("house", 24, Qt::blue).toImage(), Qt::blue));
        EXPECT_EQ(Symbols::pixmap("house", 16, Qt::blue).size(), QSize(16, 16));
        const QPixmap sharp = Symbols::pixmap("house", 16, Qt::blue, 2.0);
        EXPECT_EQ(sharp.size(), QSize(32, 32));
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
        EXPECT_EQ(Symbols::pixmap("house", 16, Qt::blue, 2.0).toImage(), sharp.toImage());
    }
}

TEST(SharedLook, SymbolsDrawTintedOrAPlaceholderNeverNothing) {
    const QColor tint(0xFF, 0x95, 0x00);
    for (const QString& name :
         {QStringLiteral("house"), QStringLiteral("symbol:server.rack"), QStringLiteral("no.such.symbol")}) {
        const QImage img = Symbols::pixmap(name, 24, tint).toImage();
        int painted = 0;
        bool onlyTint = true;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.alpha() > 200) {
                    ++painted;
                    onlyTint = onlyTint && c.red() == 0xFF && qAbs(c.green() - 0x95) <= 2 && c.blue() <= 2;
                }
            }
        EXPECT_GT(painted, 10) << qPrintable(name);
        EXPECT_TRUE(onlyTint) << qPrintable(name);
    }
    EXPECT_TRUE(Symbols::hasEntry(QStringLiteral("exclamationmark.triangle.fill")));
    EXPECT_FALSE(Symbols::hasEntry(QStringLiteral("no.such.symbol")));
    for (const QString& name : Symbols::names())
        EXPECT_TRUE(Symbols::hasEntry(name)) << "the table names a missing SVG: " << qPrintable(name);
}

// Share of the pixels whose centres lie at a distance in [from, to) of the
// image's centre that carry ink.
double inkBetweenRadii(const QImage& img, double from, double to) {
    const QPointF centre(img.width() / 2.0, img.height() / 2.0);
    int inRing = 0;
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
            const double r = std::hypot(d.x(), d.y());
            if (r >= from && r < to) {
                ++inRing;
                inked += qAlpha(img.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
    return inRing ? double(inked) / inRing : 0.0;
}

// Each of these once drew a different sign (a bare check, a minus, a light
// bulb, a chevron); at 32 px the disc or ring and the mark inside it must show.
TEST(SharedLook, CircledSymbolsDrawTheirMeaning) {
    const struct {
        const char* name;
        bool filled;
        QList<QPoint> ink;
        QList<QPoint> clear;
    } cases[] = {
        // The check is cut out of the disc: its short arm, its lowest point and
        // its long arm are clear, the disc above and below it is ink.
        {"checkmark.circle.fill", true, {{12, 12}, {20, 20}, {16, 8}}, {{8, 16}, {13, 19}, {20, 13}}},
        // The cross is cut out along both diagonals; between its arms the disc
        // stays ink (a minus would clear the sides).
        {"xmark.circle.fill",
         true,
         {{16, 11}, {11, 16}, {20, 16}, {16, 20}},
         {{16, 16}, {12, 12}, {19, 12}, {12, 19}, {19, 19}}},
        // The outlined cross of a remove button (once a no-entry sign: a bar in a disc).
        {"xmark.circle",
         false,
         {{12, 12}, {20, 20}, {20, 12}, {12, 20}, {16, 16}},
         {{16, 10}, {10, 16}, {22, 16}, {16, 22}}},
        // An "i": the dot and the stem on the centre column with a gap between
        // them, nothing beside them.
        {"info.circle",
         false,
         {{15, 9}, {16, 10}, {16, 18}},
         {{15, 13}, {10, 9}, {21, 9}, {10, 18}, {21, 18}}},
        // A shaft across the middle with its head on the right only.
        {"arrow.right.circle",
         false,
         {{9, 15}, {13, 16}, {22, 15}, {18, 11}, {18, 20}},
         {{12, 11}, {12, 20}, {9, 11}, {9, 20}}},
    };
    for (const auto& c : cases) {
        const QImage img = Symbols::pixmap(QString::fromLatin1(c.name), 32, Qt::black).toImage();
        ASSERT_EQ(img.size(), QSize(32, 32)) << c.name;
        if (c.filled) {
            EXPECT_GT(inkBetweenRadii(img, 10.0, 12.5), 0.95) << c.name << ": no filled disc round the mark";
        } else {
            EXPECT_GT(inkBetweenRadii(img, 12.6, 14.0), 0.9) << c.name << ": no circle outline";
            EXPECT_LT(inkBetweenRadii(img, 0.0, 10.0), 0.35) << c.name << ": the circle is not an outline";
        }
        for (const QPoint& p : c.ink)
            EXPECT_GT(qAlpha(img.pixel(p)), 128) << c.name << ": no ink at " << p.x() << "," << p.y();
        for (const QPoint& p : c.clear)
            EXPECT_LE(qAlpha(img.pixel(p)), 128) << c.name << ": ink at " << p.x() << "," << p.y();
    }
}

// Symbols the theme has no drawing of, drawn by us: once three dots for the
// hourglass and a bare key for the person with a key.
TEST(SharedLook, OwnDrawingsCarryTheSymbolsMeaning) {
    const struct {
        const char* name;
        QList<QPoint> ink;
        QList<QPoint> clear;
    } cases[] = {
        // Bars at the top and bottom, sand in both bulbs, narrow at the waist.
        {"hourglass", {{16, 3}, {16, 29}, {16, 10}, {16, 26}}, {{6, 16}, {26, 16}, {16, 6}}},
        // A head and shoulders, and a key with a ring and a shaft at the lower right.
        {"person.badge.key", {{12, 9}, {6, 28}, {23, 22}, {29, 25}}, {{23, 25}, {26, 6}, {29, 16}}},
        // A page with its corner folded and, at its lower right, a disc with an upward arrow
        // cut out of it (the profile drop zone once showed the dashed placeholder instead).
        {"doc.badge.arrow.up", {{6, 16}, {18, 24}, {23, 17}}, {{12, 14}, {23, 25}, {28, 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Symbols::resourcePath(QString::fromLatin1(c.name)).startsWith(":/symbols/own/"))
            << c.name;
        const QImage img = Symbols::pixmap(QString::fromLatin1(c.name), 32, Qt::black).toImage();
        for (const QPoint& p : c.ink)
            EXPECT_GT(qAlpha(img.pixel(p)), 128) << c.name << ": no ink at " << p.x() << "," << p.y();
        for (const QPoint& p : c.clear)
            EXPECT_LE(qAlpha(img.pixel(p)), 128) << c.name << ": ink at " << p.x() << "," << p.y();
    }
}

// Rows frame a symbol larger than itself (a tool-palette row's 14-point symbol in
// 26 by 26, an action row's 20-point one 32 wide, the rail's 18-point one 22 high);
// the symbol sits in the middle of its frame, not in its top-left corner.
TEST(SharedLook, ASymbolFramedLargerThanItselfIsCentredInTheFrame) {
    const struct {
        int symbol;
        QSize frame;
    } cases[] = {{14, {26, 26}}, {20, {32, 20}}, {18, {18, 22}}, {16, {16, 16}}};
    for (const auto& c : cases) {
        SymbolView view(QStringLiteral("circle.fill"), c.symbol, [](bool) { return QColor(Qt::black); });
        view.setFixedSize(c.frame);
        QImage shot(c.frame, QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAlpha(shot.pixel(x, y)) > 128)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << c.symbol;
        const QPointF centre = QRectF(ink).center();
        EXPECT_NEAR(centre.x(), c.frame.width() / 2.0, 1.0) << c.symbol << " in " << c.frame.width();
        EXPECT_NEAR(centre.y(), c.frame.height() / 2.0, 1.0) << c.symbol << " in " << c.frame.height();
        EXPECT_LE(ink.width(), c.symbol) << "the symbol keeps its own size";
    }
}

} // namespace
