/*
 * Checks that AppStyle hands out the toolbar overflow icons without making them, and that the base
 * style makes them once, at first use, with the same result as a direct request. CountingStyle
 * supplies the evidence: tests read its counter before and after touching an icon, so the order of
 * the statements matters. Further tests compare the style's name and palette with the
 * application's style, the fonts controls end up with, and the drawn edge of a check box against
 * plain Fusion.
 */
#include "look/AppStyle.h"

#include "look/AppPalette.h"
#include "support/Contrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommonStyle>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A base style that counts the standard icons it makes.
class CountingStyle : public QCommonStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override {
        ++made;
        return QCommonStyle::standardIcon(standardIcon, option, widget);
    }
    // Mutable because standardIcon() is const and still has to count its calls.
    mutable int made = 0;
};

// The size is in device-independent pixels: size 16 at ratio 2.0 asks for up to 32 pixels a side.
QImage imageOf(const QIcon& icon, int size, qreal ratio = 1.0) {
    return icon.pixmap(QSize(size, size), ratio).toImage();
}

// Goes through QIcon::paint() rather than pixmap(), into an offset rectangle that is not square,
// so placement within the rectangle is compared too.
QImage painted(const QIcon& icon) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, QRect(2, 3, 36, 24));
    return image;
}

const QStyle::StandardPixmap overflowIcons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                                QStyle::SP_ToolBarVerticalExtensionButton};

TEST(AppStyle, OverflowIconsAreMadeAtTheirFirstUseAndLookAsTheBaseStyleMakesThem) {
    // The bare pointer is kept only to read the counter; the object is handed to the style and the
    // test does not delete it.
    auto* base = new CountingStyle;
    AppStyle style(base);
    const CountingStyle reference;
    for (QStyle::StandardPixmap which : overflowIcons) {
        // One base serves both icons, so the count starts again for each; otherwise the second
        // pass would begin at 1.
        base->made = 0;
        const QIcon icon = style.standardIcon(which);
        // This has to come before any question to the icon, because the isNull() check below
        // already counts as its first use.
        EXPECT_EQ(base->made, 0) << which;
        const QIcon expected = reference.standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(base->made, 1);
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (int size : {16, 24, 32}) {
            EXPECT_EQ(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size))) << size;
            EXPECT_EQ(imageOf(icon, size), imageOf(expected, size)) << size;
            EXPECT_EQ(imageOf(icon, size, 2.0), imageOf(expected, size, 2.0)) << size;
        }
        EXPECT_EQ(painted(icon), painted(expected));
        // Sizes, pixmaps at two ratios and painting have all been asked for by now, and the count
        // must not have moved past 1.
        EXPECT_EQ(base->made, 1) << "made once";
    }
}

TEST(AppStyle, OtherIconsAndIconsForAnOptionOfItsOwnKindAreMadeWhenAskedFor) {
    auto* base = new CountingStyle;
    AppStyle style(base);
    style.standardIcon(QStyle::SP_MessageBoxWarning);
    EXPECT_EQ(base->made, 1);
    // A button option carries a type of its own, unlike a plain QStyleOption, so even an overflow
    // icon is made at once and the count goes from 1 to 2.
    const QStyleOptionButton option;
    style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    EXPECT_EQ(base->made, 2);
}

// A toolbar asks for its overflow icon with a plain option made from the button,
// which is gone by the icon's first use.
TEST(AppStyle, AnOverflowIconAskedWithAPlainOptionIsMadeAtItsFirstUseWithThatOption) {
    auto* base = new CountingStyle;
    AppStyle style(base);
    const CountingStyle reference;
    QIcon icon;
    QIcon expected;
    {
        const auto button = std::make_unique<QWidget>();
        button->setLayoutDirection(Qt::RightToLeft);
        QStyleOption option;
        // Copies the right-to-left direction into the option, which is how it can still affect the
        // icon once the button is destroyed.
        option.initFrom(button.get());
        icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option, button.get());
        expected = reference.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    }
    // The button and the option went out of scope with the block above, so the icon's first use
    // below cannot rely on either.
    EXPECT_EQ(base->made, 0);
    EXPECT_EQ(imageOf(icon, 16), imageOf(expected, 16));
    EXPECT_EQ(base->made, 1);
}

TEST(AppStyle, AnIconUsedFirstAfterItsWidgetAndStyleAreGoneIsStillMade) {
    QIcon icon;
    {
        AppStyle style(new CountingStyle);
        const auto widget = std::make_unique<QWidget>();
        icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, widget.get());
    }
    // By the application's style then.
    ASSERT_FALSE(icon.isNull());
    // The application's style is asked directly for the same icon, which gives the picture the
    // orphaned icon must match.
    EXPECT_EQ(imageOf(icon, 16),
              imageOf(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
}

TEST(AppStyle, FollowsTheKindOfTheCurrentStyleAndKeepsItsPalette) {
    // The caller owns the style that following() returns, hence the unique_ptr; a null style gives
    // null back.
    const std::unique_ptr<AppStyle> style(AppStyle::following(QApplication::style()));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), QApplication::style()->name());
    EXPECT_EQ(style->standardPalette(), QApplication::style()->standardPalette());
    EXPECT_EQ(AppStyle::following(nullptr), nullptr);
}

} // namespace

#include "look/Tokens.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace {

// Controls that set no font draw in the system font, even where the platform
// theme named fonts of its own for their classes.
TEST(ApplicationFont, ControlsWithoutAFontOfTheirOwnTakeTheSystemFont) {
    // The application font is shared by every test in the process, so it is kept here and put back
    // at the end.
    const QFont before = QApplication::font();
    // Gives each class a font unlike the expected one in family and size, so a class font left in
    // force would show in the checks below.
    for (const char* cls : {"QComboBox", "QTabBar", "QMenuBar", "QMenu"})
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 21), cls);
    Tokens::useSystemFontForTheApplication();
    const QFont wanted = Tokens::field();
    QComboBox combo;
    QTabBar tabs;
    QMenuBar bar;
    QMenu* menu = bar.addMenu(QStringLiteral("File"));
    for (const QWidget* w : std::initializer_list<const QWidget*>{&combo, &tabs, &bar, menu}) {
        EXPECT_EQ(w->font().family(), wanted.family()) << w->metaObject()->className();
        EXPECT_EQ(w->font().pixelSize(), 13) << w->metaObject()->className();
    }
    QApplication::setFont(before);
}

} // namespace

// The edge of an unchecked box, on the window colour of each appearance: in dark it
// reads at 3:1 at least; in light it is the base style's own.
TEST(AppStyle, AnUncheckedCheckBoxShowsItsEdgeOnTheDarkWindow) {
    AppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    // A second Fusion instance, not wrapped, serves as the yardstick for the light case.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const bool dark : {false, true}) {
        const QPalette palette = AppPalette::forAppearance(dark);
        // The strongest contrast against the window along the box's left half, at its middle.
        const auto edge = [&](QStyle* with) {
            QCheckBox box(QStringLiteral("Open hidden"));
            box.setStyle(with);
            box.setPalette(palette);
            box.resize(box.sizeHint());
            const QImage image = box.grab().toImage();
            QStyleOptionButton opt;
            opt.initFrom(&box);
            const QRect indicator = with->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box);
            // Contrast starts at 1, the ratio of a colour with itself. The scan runs from the
            // indicator's left side to its centre at mid height, so it crosses the left edge: a
            // box 14 wide starting at x 2 is read from 2 to 8.
            double best = 1;
            for (int x = indicator.left(); x <= indicator.center().x(); ++x)
                best = std::max(best, contrast(image.pixelColor(x, indicator.center().y()),
                                               palette.color(QPalette::Window)));
            return best;
        };
        if (dark)
            EXPECT_GE(edge(&style), 3.0);
        else
            EXPECT_DOUBLE_EQ(edge(&style), edge(fusion.get()));
    }
}
