#include "editor/fields/PickerBox.h"

#include <gtest/gtest.h>

namespace {

const QString longChoice = QStringLiteral("add — append recommended items");

// A picker narrower than its choice draws the choice cut with "…" and offers the
// whole of it as its tooltip; given the room, it draws it whole and offers none.
TEST(PickerBox, ALongChoiceIsCutWithAnEllipsisAndShownWholeAsTheTooltip) {
    PickerBox box;
    box.addItems({longChoice, QStringLiteral("keep")});
    box.show();
    EXPECT_LT(box.minimumSizeHint().width(), box.fontMetrics().horizontalAdvance(longChoice));
    struct Case {
        int width;
        bool cut;
    };
    for (const Case& c : {Case{120, true}, Case{box.sizeHint().width() + 20, false}, Case{90, true}}) {
        box.resize(c.width, box.sizeHint().height());
        EXPECT_EQ(box.shownText().endsWith(QChar(0x2026)), c.cut) << c.width;
        EXPECT_EQ(box.shownText() == longChoice, !c.cut) << c.width;
        EXPECT_EQ(box.toolTip(), c.cut ? longChoice : QString()) << c.width;
    }
    box.setCurrentIndex(1); // a short choice fits again
    EXPECT_EQ(box.shownText(), QStringLiteral("keep"));
    EXPECT_EQ(box.toolTip(), QString());

    box.setToolTip(QStringLiteral("What the Dock does")); // a caller's own tooltip stays
    box.setCurrentIndex(0);
    box.resize(90, box.height());
    EXPECT_EQ(box.toolTip(), QStringLiteral("What the Dock does"));
}

} // namespace
