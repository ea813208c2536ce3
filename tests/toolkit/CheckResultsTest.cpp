#include "toolkit/CheckResults.h"

#include "look/Tokens.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(CheckResults, OneLinePerRowTintedByItsState) {
    CheckResults empty;
    EXPECT_TRUE(empty.findChildren<QWidget*>(QStringLiteral("checks.row")).isEmpty());
    EXPECT_EQ(CheckResults::report({}), QString());

    const QList<CheckRow> rows{{QStringLiteral("Gatekeeper"), QStringLiteral("Enabled"), true},
                               {QStringLiteral("Gatekeeper"), QStringLiteral("Enabled"), true},
                               {QStringLiteral("Firewall"), QStringLiteral("Off"), false},
                               {QStringLiteral("Secure Token"), QStringLiteral("Cancelled"), std::nullopt}};
    CheckResults results(rows);
    EXPECT_EQ(results.findChildren<QWidget*>(QStringLiteral("checks.row")).size(), 4);
    QStringList labels;
    for (QLabel* l : results.findChildren<QLabel*>(QStringLiteral("checks.label")))
        labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Gatekeeper", "Gatekeeper", "Firewall", "Secure Token"}));
    QStringList tips;
    for (QWidget* v : results.findChildren<QWidget*>(QStringLiteral("checks.value")))
        tips << v->toolTip();
    EXPECT_EQ(tips, (QStringList{"Enabled", "Enabled", "Off", "Cancelled"}));
    EXPECT_EQ(CheckResults::tint(true), Tokens::success());
    EXPECT_EQ(CheckResults::tint(false), Tokens::error());
    EXPECT_EQ(CheckResults::tint(std::nullopt), Tokens::info());

    results.setRows({rows[2]});
    EXPECT_EQ(results.findChildren<QWidget*>(QStringLiteral("checks.row")).size(), 1);
}

} // namespace
