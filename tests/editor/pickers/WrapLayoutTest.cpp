/*
 * Checks a wrapping layout in two ways: as plain arithmetic through WrapLayout::arrange, and as a
 * real layout that places child widgets. The first test runs a table of widths, child sizes and
 * spacings and compares the total size and the origins. The other two give a host fixed-size Block
 * children, so the expected geometry follows from the numbers in the test and not from fonts or
 * style. They call setGeometry themselves and read the children's geometry back.
 */
#include "editor/pickers/WrapLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Arrangement = WrapLayout::Arrangement;

QList<QSizeF> widths(std::initializer_list<qreal> ws, qreal height = 10) {
    QList<QSizeF> out;
    for (qreal w : ws)
        out.append(QSizeF(w, height));
    return out;
}

// A widget whose ideal size is fixed.
class Block : public QWidget {
public:
    Block(QSize size, QWidget* parent) : QWidget(parent), m_size(size) {}
    // A plain QWidget reports an invalid size hint, which would leave the layout no ideal size to
    // work from.
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

TEST(WrapLayoutTest, Arrangements) {
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    struct Case {
        const char* what;
        qreal width;
        QList<QSizeF> sizes;
        qreal spacing;
        QSizeF size;
        QList<QPointF> origins;
    };
    // Spacing counts between children, not after the last: 40 + 4 + 40 + 4 + 40 is 128, so at 127
    // the third child drops to y 10 + 4 = 14. A finite width is reported back as given, even when
    // a child is wider; an infinite one yields the width of the contents.
    const QList<Case> cases{
        {"no children", 200, {}, 4, {200, 0}, {}},
        {"no children, unproposed", WrapLayout::unproposedWidth, {}, 4, {330, 0}, {}},
        {"no children, infinite", inf, {}, 4, {0, 0}, {}},
        {"exact fit stays in the row", 128, widths({40, 40, 40}), 4, {128, 10}, {{0, 0}, {44, 0}, {88, 0}}},
        {"one point short wraps", 127, widths({40, 40, 40}), 4, {127, 24}, {{0, 0}, {44, 0}, {0, 14}}},
        {"a wide child stands alone", 50, widths({20, 80, 20}), 4, {50, 38}, {{0, 0}, {0, 14}, {0, 28}}},
        {"a wide first child does not move", 50, widths({80, 20}), 4, {50, 24}, {{0, 0}, {0, 14}}},
        {"rows take their tallest child",
         100,
         {{40, 10}, {40, 30}, {40, 5}},
         4,
         {100, 39},
         {{0, 0}, {44, 0}, {0, 34}}},
        {"spacing zero touches", 80, widths({40, 40, 40}), 0, {80, 20}, {{0, 0}, {40, 0}, {0, 10}}},
        {"infinite width never wraps", inf, widths({40, 40, 40}), 4, {128, 10}, {{0, 0}, {44, 0}, {88, 0}}},
    };
    for (const Case& c : cases) {
        const Arrangement a = WrapLayout::arrange(c.width, c.sizes, c.spacing);
        EXPECT_EQ(a.size, c.size) << c.what;
        EXPECT_EQ(a.origins, c.origins) << c.what;
    }
}

TEST(WrapLayoutTest, PlacesWidgetsAtTheirIdealSizeAndReportsTheHeightForAWidth) {
    QWidget host;
    auto* layout = new WrapLayout(4, &host);
    QList<Block*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.append(new Block(QSize(40, i == 1 ? 30 : 10), &host));
        layout->addWidget(blocks.last());
    }
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->heightForWidth(128), 30);
    // The first row is as tall as its middle block, 30; 4 of spacing and the wrapped block's 10
    // make 44.
    EXPECT_EQ(layout->heightForWidth(127), 44);
    EXPECT_EQ(layout->sizeHint(), QSize(330, 30));

    // The rectangle's corner shifts the children: the second block starts at x 10 + 40 + 4 = 54,
    // the second row at y 20 + 30 + 4 = 54.
    layout->setGeometry(QRect(10, 20, 127, 100));
    EXPECT_EQ(blocks[0]->geometry(), QRect(10, 20, 40, 10));
    EXPECT_EQ(blocks[1]->geometry(), QRect(54, 20, 40, 30));
    EXPECT_EQ(blocks[2]->geometry(), QRect(10, 54, 40, 10)); // top of the second row

    // A hidden child takes no place.
    host.show();
    blocks[1]->hide();
    layout->setGeometry(QRect(0, 0, 127, 100));
    EXPECT_EQ(blocks[2]->geometry().topLeft(), QPoint(44, 0));
}

// A title and its controls: the controls at the row's end while both fit, at the
// end of a row of their own once they don't.
TEST(WrapLayoutTest, TheLastChildSitsAtTheEndOfItsRow) {
    QWidget host;
    auto* layout = new WrapLayout(6, &host);
    layout->setLastAtEnd(true);
    auto* title = new Block(QSize(100, 16), &host);
    auto* controls = new Block(QSize(80, 22), &host);
    layout->addWidget(title);
    layout->addWidget(controls);
    struct Case {
        int width;
        QRect controls;
        int height;
    };
    // Both fit down to 100 + 6 + 80 = 186. At 185 the controls wrap to y 16 + 6 = 22 but still end
    // at the right edge, at x 185 - 80 = 105, and the height becomes 22 + 22 = 44.
    for (const Case& c : {Case{300, QRect(220, 0, 80, 22), 22}, Case{186, QRect(106, 0, 80, 22), 22},
                          Case{185, QRect(105, 22, 80, 22), 44}}) {
        layout->setGeometry(QRect(0, 0, c.width, 60));
        EXPECT_EQ(title->geometry(), QRect(0, 0, 100, 16)) << c.width;
        EXPECT_EQ(controls->geometry(), c.controls) << c.width;
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
    }
}
