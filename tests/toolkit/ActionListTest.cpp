#include "toolkit/ActionList.h"
#include "toolkit/ActionRow.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(ActionListTest, RowsKeepTheirOrderAndControlsAndOnlyTheLastHasNoDivider) {
    auto* first = new QPushButton(QStringLiteral("Run"));
    auto* second = new QPushButton(QStringLiteral("Clear"));
    ActionList list({{QStringLiteral("network"), QStringLiteral("Flush DNS Cache"),
                      QStringLiteral("Clears answers."), QStringLiteral("dscacheutil -flushcache"), first},
                     {QStringLiteral("photo.stack"), QStringLiteral("Clear Icon Cache"),
                      QStringLiteral("Clears icons."), QStringLiteral("killall Dock"), second}});
    list.resize(480, list.sizeHint().height());
    list.show();

    const QList<ActionRow*> rows = list.findChildren<ActionRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->trailing(), first);
    EXPECT_EQ(rows[1]->trailing(), second);
    EXPECT_TRUE(rows[0]->hasDivider());
    EXPECT_FALSE(rows[1]->hasDivider());
    // Stacked top to bottom with nothing between them.
    EXPECT_EQ(rows[0]->geometry().bottom() + 1, rows[1]->geometry().top());
    QStringList texts;
    for (QLabel* label : rows[0]->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Flush DNS Cache", "Clears answers.", "dscacheutil -flushcache"}));
    EXPECT_TRUE(first->isVisible());

    // One switch turns every action off while one runs.
    list.setEnabled(false);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
}

} // namespace
