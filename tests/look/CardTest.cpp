/*
 * Checks a card's layout through its body(): a title becomes an upper-case Eyebrow placed before
 * the content, and spacing, margins and radius have fixed values.
 */
#include "look/Card.h"
#include "look/Eyebrow.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(Card, TitleStandsInUpperCaseAboveTheContentAndIsLeftOutWhenAbsent) {
    auto* content = new QLabel(QStringLiteral("body"));
    Card titled(QStringLiteral("Result"), content);
    ASSERT_EQ(titled.body()->count(), 2);
    auto* eyebrow = qobject_cast<Eyebrow*>(titled.body()->itemAt(0)->widget());
    ASSERT_NE(eyebrow, nullptr);
    EXPECT_EQ(eyebrow->text(), QStringLiteral("RESULT"));
    EXPECT_EQ(titled.body()->itemAt(1)->widget(), content);
    EXPECT_EQ(titled.body()->spacing(), 10);
    EXPECT_EQ(titled.body()->contentsMargins(), QMargins(14, 14, 14, 14));
    EXPECT_EQ(titled.radius(), 14);

    auto* only = new QLabel(QStringLiteral("body"));
    // With an empty title the content moves to index 0, and the search through the children shows
    // that no hidden Eyebrow remains.
    Card untitled(QString(), only);
    ASSERT_EQ(untitled.body()->count(), 1);
    EXPECT_EQ(untitled.body()->itemAt(0)->widget(), only);
    EXPECT_TRUE(untitled.findChildren<Eyebrow*>().isEmpty());
}
