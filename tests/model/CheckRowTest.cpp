#include "model/CheckRow.h"

#include <gtest/gtest.h>

TEST(CheckRow, ReportIsOneLabelledLinePerRowWithoutState) {
    EXPECT_EQ(CheckRow::report({}), QString());
    const QList<CheckRow> rows{{"Gatekeeper", "Enabled", true},
                               {"Application Firewall", "On", false},
                               {"Bootstrap Token", "line one\nline two", std::nullopt}};
    EXPECT_EQ(CheckRow::report(rows),
              "Gatekeeper: Enabled\nApplication Firewall: On\nBootstrap Token: line one\nline two");
}

TEST(CheckRow, RowsMadeSeparatelyAreDistinct) {
    const CheckRow a("Gatekeeper", "Enabled", true);
    const CheckRow b("Gatekeeper", "Enabled", true);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
}
