#include "platform/BundleInfo.h"

#include <gtest/gtest.h>

TEST(BundleInfo, TheBuildsDictionaryCarriesBothVersionTexts) {
    const auto info = BundleInfo::main();
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(BundleInfo::textOrZero(info, QStringLiteral("CFBundleShortVersionString")).isEmpty());
    EXPECT_NE(BundleInfo::textOrZero(info, QStringLiteral("CFBundleShortVersionString")),
              QStringLiteral("0"));
    EXPECT_NE(BundleInfo::textOrZero(info, QStringLiteral("CFBundleVersion")), QStringLiteral("0"));
}

TEST(BundleInfo, TextOrZeroFallsBackForMissingKeysAndOtherKinds) {
    const ConfigDict info{{QStringLiteral("text"), ConfigValue(QStringLiteral("2.3"))},
                          {QStringLiteral("number"), ConfigValue(41)}};
    EXPECT_EQ(BundleInfo::textOrZero(info, QStringLiteral("text")), QStringLiteral("2.3"));
    EXPECT_EQ(BundleInfo::textOrZero(info, QStringLiteral("number")), QStringLiteral("0"));
    EXPECT_EQ(BundleInfo::textOrZero(info, QStringLiteral("missing")), QStringLiteral("0"));
    EXPECT_EQ(BundleInfo::textOrZero(std::nullopt, QStringLiteral("text")), QStringLiteral("0"));
}
