#include "AppBundles.h"

#include "support/PageTestKit.h"

#include "platform/FullDiskAccess.h"
#include "toolkit/OutputBox.h"
#include "tools/profile_helpers/ApprovedNotifications.h"
#include "tools/profile_helpers/pages/ApprovedNotificationsPage.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString groupFile = "Library/Group Containers/group.com.apple.usernoted/Library/Preferences/"
                          "group.com.apple.usernoted.plist";
const QString ncprefs = "Library/Preferences/com.apple.ncprefs.plist";

ConfigValue apps(const ConfigArray& list) {
    return ConfigValue(ConfigDict{{"apps", list}});
}

class ApprovedNotificationsTest : public ::testing::Test {
protected:
    void write(const QString& file, const ConfigValue& value, bool binaryForm = true) {
        ASSERT_TRUE(AppBundles::writeFile(home.filePath(file), binaryForm ? AppBundles::binary(value)
                                                                          : PlistCodec::encodeData(value)));
    }
    std::optional<QString> report() {
        const auto installed = ApprovedNotifications::installedApps(home.path());
        const auto read =
            ApprovedNotifications::read(home.path(), [&](const QString& id) -> std::optional<QString> {
                return installed.contains(id) ? std::optional(installed.value(id)) : std::nullopt;
            });
        return read ? std::optional(ApprovedNotifications::format(*read)) : std::nullopt;
    }
    QTemporaryDir home;
};

} // namespace

TEST_F(ApprovedNotificationsTest, ListsEachAppWithItsRawValues) {
    // Installed apps are named after their bundle folders, the others after their identifiers.
    ASSERT_TRUE(AppBundles::makeBinary(
        home.filePath("Applications/Slack Beta.app"),
        {{"CFBundleIdentifier", "com.tinyspeck.slackmacgap"}, {"CFBundleName", "Slack"}}));
    ASSERT_TRUE(AppBundles::makeXml(home.filePath("Applications/zoom.us.app"),
                                    {{"CFBundleIdentifier", "us.zoom.xos"}}));
    write(ncprefs, apps({ConfigDict{{"bundle-id", "us.zoom.xos"}, {"auth", 7}, {"flags", 0x2A1E}},
                         ConfigDict{{"bundle-id", "com.tinyspeck.slackmacgap"}, {"flags", -26}},
                         ConfigDict{{"auth", 1}},
                         ConfigDict{{"bundle-id", "com.apple.Music"}, {"auth", "7"}, {"flags", "3"}},
                         ConfigDict{{"bundle-id", "ZOOM.US"}, {"auth", 2}}}));
    EXPECT_EQ(report(), "Source: com.apple.ncprefs.plist  (4 apps)\n\n"
                        "com.apple.Music\n  Bundle ID: com.apple.Music\n  auth: n/a   flags: 0x0\n\n"
                        "Slack Beta\n  Bundle ID: com.tinyspeck.slackmacgap\n  auth: n/a   flags: 0x-1a\n\n"
                        "zoom.us\n  Bundle ID: us.zoom.xos\n  auth: 7   flags: 0x2a1e\n\n"
                        "ZOOM.US\n  Bundle ID: ZOOM.US\n  auth: 2   flags: 0x0")
        << "names equal but for case keep the file's order";

    const QString text = *report();
    EXPECT_EQ(OutputBox::filter(text, "us.zoom.xos"),
              "zoom.us\n  Bundle ID: us.zoom.xos\n  auth: 7   flags: 0x2a1e");
}

TEST_F(ApprovedNotificationsTest, OnlyTheFirstFileThatExistsIsRead) {
    EXPECT_EQ(report(), std::nullopt) << "neither file";
    write(ncprefs, apps({}), false);
    EXPECT_EQ(report(), "Source: com.apple.ncprefs.plist  (0 apps)\n\n");
    write(groupFile, ConfigValue(ConfigDict{{"other", 1}}));
    EXPECT_EQ(report(), std::nullopt) << "a group-container file without apps hides the older file";
    for (const ConfigValue& bad : {apps({ConfigDict{{"bundle-id", "a"}}, ConfigValue("b")}),
                                   ConfigValue(ConfigDict{{"apps", "x"}}), ConfigValue(ConfigArray{})}) {
        write(groupFile, bad);
        EXPECT_EQ(report(), std::nullopt);
    }
    ASSERT_TRUE(AppBundles::writeFile(home.filePath(groupFile), "not a property list"));
    EXPECT_EQ(report(), std::nullopt);
    write(groupFile, apps({ConfigDict{{"bundle-id", "com.example.a"}}}));
    EXPECT_TRUE(report()->startsWith("Source: group.com.apple.usernoted.plist  (1 apps)\n\n"));
}

TEST_F(ApprovedNotificationsTest, PageReadsWhenAskedAndShowsTheOneFailureLine) {
    ApprovedNotificationsPage page(
        PageTestKit::context("notifications", "Approved Notifications", PageTestKit::fakes().fakeRunner));
    page.setAppLookupForTesting([](const QString&) { return std::nullopt; });
    auto* box = page.findChild<OutputBox*>("notifications.output");
    auto* error = page.findChild<QLabel*>("notifications.error");
    EXPECT_EQ(box->text(), "") << "nothing is read before the button";
    EXPECT_FALSE(error->isVisibleTo(&page));
    EXPECT_TRUE(page.findChild<QPushButton*>("notifications.read"));

    const QString file = QDir::home().filePath(ncprefs);
    ASSERT_TRUE(
        AppBundles::writeFile(file, AppBundles::binary(apps({ConfigDict{{"bundle-id", "com.example.a"}}}))));
    page.findChild<QPushButton*>("notifications.read")->click();
    EXPECT_EQ(box->text(),
              "Source: com.apple.ncprefs.plist  (1 apps)\n\ncom.example.a\n  Bundle ID: com.example.a\n"
              "  auth: n/a   flags: 0x0");
    EXPECT_FALSE(page.error());

    QFile::remove(file);
    page.load();
    EXPECT_EQ(page.error(), ApprovedNotifications::failureText(FullDiskAccess().applies()));
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_EQ(box->text(), "");
    if (!FullDiskAccess().applies()) {
        // A system without the permission is not told to grant it.
        EXPECT_FALSE(page.error()->contains("Full Disk Access"));
        EXPECT_FALSE(
            page.findChild<QPushButton*>("notifications.read")->toolTip().contains("Full Disk Access"));
    }
}

TEST(ApprovedNotificationsText, FullDiskAccessIsAdvisedOnlyWhereItExists) {
    EXPECT_EQ(ApprovedNotifications::failureText(true),
              "Couldn't read the notification preferences. If macOS blocked it, give Tessellon Full "
              "Disk Access in Privacy & Security.");
    EXPECT_EQ(ApprovedNotifications::failureText(false),
              "Couldn't read the notification preferences. They are a macOS file "
              "(~/Library/Preferences/com.apple.ncprefs.plist) this system doesn't have.");
}
