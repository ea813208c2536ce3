#include "tools/diagnostics/ApplePayloadTypes.h"

#include <gtest/gtest.h>

TEST(ApplePayloadTypes, HoldsExactlyTheListedTypes) {
    EXPECT_EQ(ApplePayloadTypes::all().size(), 121);
    for (const char* member :
         {".GlobalPreferences", "com.apple.wifi.managed", "loginwindow", "com.apple.loginwindow", "TopLevel",
          "com.apple.TCC.configuration-profile-policy"})
        EXPECT_TRUE(ApplePayloadTypes::all().contains(QString::fromLatin1(member))) << member;
}

TEST(ApplePayloadTypes, MembershipIsExactAndCaseSensitive) {
    for (const char* other : {"com.apple.WiFi.managed", "com.apple.wifi.managed.extra", "loginwindow2",
                              "com.apple", "com.example.settings", ""})
        EXPECT_FALSE(ApplePayloadTypes::all().contains(QString::fromLatin1(other))) << other;
}
