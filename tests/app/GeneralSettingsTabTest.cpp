#include "app/GeneralSettingsTab.h"

#include "CrashConsentFixture.h"

#include "app/CrashReporting.h"
#include "app/SettingsView.h"
#include "look/ToggleSwitch.h"
#include "platform/BundleInfo.h"
#include "platform/CrashBackend.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/RecordingCrashBackend.h"
#include "support/WriteFault.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GeneralFixture : public CrashConsentFixture {
protected:
    void TearDown() override {
        BundleInfo::setMainForTesting(std::nullopt);
        CrashConsentFixture::TearDown();
    }
    static ToggleSwitch* toggle(QWidget* tab) {
        return tab->findChild<ToggleSwitch*>(QStringLiteral("settings.crashReports"));
    }
};

} // namespace

TEST_F(GeneralFixture, TheSwitchStoresTheAnswerAndStartsOrStopsReporting) {
    GeneralSettingsTab tab;
    tab.show();
    ASSERT_NE(toggle(&tab), nullptr);
    EXPECT_EQ(toggle(&tab)->text(), QStringLiteral("Send crash reports to Brisvale"));
    EXPECT_FALSE(toggle(&tab)->isChecked()) << "undecided shows off";

    toggle(&tab)->click();
    EXPECT_EQ(UserDefaults::standard().boolean(Defaults::sendCrashReports.key()), true);
    EXPECT_EQ(log->starts.size(), 1);
    toggle(&tab)->click();
    EXPECT_EQ(UserDefaults::standard().boolean(Defaults::sendCrashReports.key()), false);
    EXPECT_EQ(log->closes, 1);
    EXPECT_EQ(log->starts.size(), 1);
}

TEST_F(GeneralFixture, TheSwitchShowsOnlyAStoredYes) {
    GeneralSettingsTab tab;
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(true));
    EXPECT_TRUE(toggle(&tab)->isChecked()) << "follows a change made elsewhere";
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(QStringLiteral("true")));
    EXPECT_FALSE(toggle(&tab)->isChecked());
    EXPECT_TRUE(log->starts.isEmpty()) << "showing the state starts nothing";
}

TEST_F(GeneralFixture, VersionLineFallsBackToZeroPerMissingValue) {
    struct Case {
        std::optional<ConfigDict> info;
        const char* line;
    };
    const Case cases[] = {
        {ConfigDict{{QStringLiteral("CFBundleShortVersionString"), ConfigValue(QStringLiteral("2.3"))},
                    {QStringLiteral("CFBundleVersion"), ConfigValue(QStringLiteral("41"))}},
         "Version 2.3 (41)"},
        {ConfigDict{{QStringLiteral("CFBundleShortVersionString"), ConfigValue(QStringLiteral("2.3"))}},
         "Version 2.3 (0)"},
        {ConfigDict{{QStringLiteral("CFBundleVersion"), ConfigValue(7)}}, "Version 0 (0)"},
        {std::nullopt, "Version 0 (0)"},
    };
    for (const Case& c : cases) {
        BundleInfo::setMainForTesting(c.info);
        EXPECT_EQ(GeneralSettingsTab::versionLine(), QString::fromUtf8(c.line));
    }
    GeneralSettingsTab tab;
    tab.show();
    EXPECT_EQ(tab.findChild<QLabel*>(QStringLiteral("settings.version"))->text(),
              QStringLiteral("Version 0 (0)"));
}

TEST_F(GeneralFixture, TheWindowKeepsItsSizeOnEitherTab) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    InMemoryVault vault;
    JamfProConnections connections(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    SettingsView view(connections);
    view.show();
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.tabText(0), QStringLiteral("General"));
    EXPECT_EQ(view.tabText(1), QStringLiteral("Jamf Pro"));
    EXPECT_EQ(view.size(), QSize(720, 520));
    view.setCurrentIndex(1);
    EXPECT_EQ(view.size(), QSize(720, 520));
}

// Turning reports off on a full disk would come back on at the next start: the tab says
// the choice wasn't kept, and why, until one is.
TEST_F(GeneralFixture, AChoiceTheSettingsCannotKeepIsSaid) {
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(true));
    GeneralSettingsTab tab;
    tab.resize(480, 400);
    tab.show();
    auto* problem = tab.findChild<QLabel*>(QStringLiteral("settings.crashReports.problem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_FALSE(problem->isVisible());

    WriteFault fault(WriteFault::Kind::fileSizeLimit);
    ASSERT_TRUE(fault.ready());
    fault.arm(16);
    toggle(&tab)->click();
    fault.disarm();
    EXPECT_EQ(log->closes, 1) << "off for this run";
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).boolean(Defaults::sendCrashReports.key()), true);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(fault.reason())) << qPrintable(problem->text());
    EXPECT_GE(problem->height(), problem->heightForWidth(problem->width()));
    EXPECT_LE(problem->geometry().right(), tab.width());

    toggle(&tab)->click();
    toggle(&tab)->click();
    EXPECT_FALSE(problem->isVisible());
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).boolean(Defaults::sendCrashReports.key()),
              false);
}
