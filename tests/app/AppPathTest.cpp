#include "app/AppPath.h"

#include <gtest/gtest.h>

namespace {

TEST(AppPath, RawValuesAreExact) {
    EXPECT_EQ(rawValue(AppPath::tools), QStringLiteral("Tools"));
    EXPECT_EQ(rawValue(AppPath::ondrel), QStringLiteral("Ondrel"));
    EXPECT_EQ(appPathFromRaw(QStringLiteral("Ondrel")), AppPath::ondrel);
    EXPECT_EQ(appPathFromRaw(QStringLiteral("ondrel")), std::nullopt);
    EXPECT_EQ(appPathFromRaw(QStringLiteral("Tools ")), std::nullopt);
    EXPECT_EQ(allAppPaths(), (QList<AppPath>{AppPath::tools, AppPath::ondrel}));
}

} // namespace
