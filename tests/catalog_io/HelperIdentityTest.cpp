#include "catalog_io/HelperIdentity.h"

#include <gtest/gtest.h>

TEST(HelperIdentity, RequirementIsTheFivePiecesWithNoExtraSpaces) {
    EXPECT_EQ(HelperIdentity::requirement("com.brisvale.Plumora.Helper", "ABCDE12345"),
              QStringLiteral("anchor apple generic and identifier \"com.brisvale.Plumora.Helper\" "
                             "and certificate leaf[subject.OU] = \"ABCDE12345\""));
}

TEST(HelperIdentity, HelperRequirementPinsTheHelperAndTheBuildTeamAndIsStable) {
    const QString& first = HelperIdentity::helperRequirement();
    EXPECT_EQ(first,
              HelperIdentity::requirement("com.brisvale.Plumora.Helper", HelperIdentity::teamIdentifier()));
    EXPECT_EQ(&first, &HelperIdentity::helperRequirement());
    EXPECT_EQ(HelperIdentity::helperRequirement(), first);
}
