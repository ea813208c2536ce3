#include "tools/shell/ToolPrefs.h"

#include "platform/UserDefaults.h"
#include "support/TestToolContext.h"
#include "toolkit/ToolContext.h"
#include "toolkit/ToolList.h"
#include "toolkit/ToolPage.h"

#include "../../support/ModelPrinters.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Tools = QList<Tool>;

TEST(ToolPrefsTest, DecodeKeepsOrderAndRepeatsAndSkipsWhatNamesNoTool) {
    const struct {
        const char* raw;
        Tools tools;
    } cases[] = {
        {"", {}},
        {"psso||tickets|", {Tool::psso, Tool::tickets}},
        {"|psso|PSSO| tickets|tickets ", {Tool::psso}},
        {"users|bogus|users", {Tool::users, Tool::users}},
        {"iconUploader|showMeYourID", {Tool::iconUploader, Tool::showMeYourID}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolPrefs::decode(QString::fromLatin1(c.raw)), c.tools) << c.raw;
}

TEST(ToolPrefsTest, EncodeJoinsIdentifiersAndRoundTripsEveryTool) {
    EXPECT_EQ(ToolPrefs::encode({}), QString());
    EXPECT_EQ(ToolPrefs::encode({Tool::psso, Tool::users, Tool::psso}), QStringLiteral("psso|users|psso"));
    EXPECT_EQ(ToolPrefs::decode(ToolPrefs::encode(Tool::allCases())), Tool::allCases());
}

TEST(ToolPrefsTest, ToggleRemovesEveryOccurrenceOrAppends) {
    EXPECT_EQ(ToolPrefs::toggle(Tool::users, {Tool::users, Tool::users}), Tools());
    EXPECT_EQ(ToolPrefs::toggle(Tool::psso, {}), Tools{Tool::psso});
    EXPECT_EQ(ToolPrefs::toggle(Tool::psso, {Tool::users, Tool::psso, Tool::tickets, Tool::psso}),
              (Tools{Tool::users, Tool::tickets}));
    EXPECT_EQ(ToolPrefs::toggle(Tool::resets, {Tool::users}), (Tools{Tool::users, Tool::resets}));
}

TEST(ToolPrefsTest, PushRecentPutsTheToolFirstOnceAndCuts) {
    EXPECT_EQ(ToolPrefs::pushRecent(Tool::psso, {Tool::users, Tool::psso, Tool::tickets, Tool::psso}, 8),
              (Tools{Tool::psso, Tool::users, Tool::tickets}));
    EXPECT_EQ(ToolPrefs::pushRecent(Tool::psso, {Tool::users}, 0), Tools());
    EXPECT_EQ(ToolPrefs::pushRecent(Tool::psso, {Tool::users, Tool::tickets}, 2),
              (Tools{Tool::psso, Tool::users}));

    Tools recents;
    for (int i = 0; i < 9; ++i)
        recents = ToolPrefs::pushRecent(Tool::allCases()[i], recents, 8);
    Tools lastEight;
    for (int i = 8; i >= 1; --i)
        lastEight.append(Tool::allCases()[i]);
    EXPECT_EQ(recents, lastEight);
}

TEST(ToolPrefsTest, RailRecentsLeaveOutFavoritesAndCut) {
    const Tools recents{Tool::psso,   Tool::users,     Tool::fileVault,   Tool::tickets,
                        Tool::resets, Tool::macHealth, Tool::logCollector};
    EXPECT_EQ(ToolPrefs::railRecents(recents, {Tool::users}, 5),
              (Tools{Tool::psso, Tool::fileVault, Tool::tickets, Tool::resets, Tool::macHealth}));
    EXPECT_EQ(ToolPrefs::railRecents({Tool::psso, Tool::psso, Tool::users}, {}, 5),
              (Tools{Tool::psso, Tool::psso, Tool::users}));
    EXPECT_EQ(ToolPrefs::railRecents(recents, {}, 0), Tools());
}

class ToolPrefsDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.plist"))};
};

TEST_F(ToolPrefsDefaultsTest, AFreshUserHasFourFavoritesAndStarringMovesToTheEnd) {
    const Tools four{Tool::showMeYourID, Tool::computerLookup, Tool::securityPosture, Tool::logCollector};
    EXPECT_EQ(ToolPrefs::favorites(defaults), four);
    // The tool-page frame reads the same default when the key is absent.
    EXPECT_EQ(ToolPrefs::favoritesRaw(defaults), ToolList::encode(ToolPage::defaultFavorites()));

    ToolPrefs::toggleFavorite(Tool::computerLookup, defaults);
    EXPECT_EQ(defaults.string(QStringLiteral("favoriteTools")),
              QStringLiteral("showMeYourID|securityPosture|logCollector"));
    ToolPrefs::toggleFavorite(Tool::computerLookup, defaults);
    EXPECT_EQ(defaults.string(QStringLiteral("favoriteTools")),
              QStringLiteral("showMeYourID|securityPosture|logCollector|computerLookup"));
}

TEST_F(ToolPrefsDefaultsTest, OpeningRecordsRecentsAndResetRestoresTheDefaults) {
    EXPECT_EQ(ToolPrefs::recents(defaults), Tools());
    defaults.set(QStringLiteral("recentTools"), ConfigValue(QStringLiteral("users|gone|psso")));
    ToolPrefs::recordOpened(Tool::psso, defaults);
    EXPECT_EQ(defaults.string(QStringLiteral("recentTools")), QStringLiteral("psso|users"));
    for (Tool tool : Tool::allCases())
        ToolPrefs::recordOpened(tool, defaults);
    EXPECT_EQ(ToolPrefs::recents(defaults).size(), 8);
    EXPECT_EQ(ToolPrefs::recents(defaults).first(), Tool(Tool::iconUploader));

    ToolPrefs::toggleFavorite(Tool::users, defaults);
    ToolPrefs::reset(defaults);
    EXPECT_FALSE(defaults.contains(QStringLiteral("favoriteTools")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("recentTools")));
    EXPECT_EQ(ToolPrefs::favorites(defaults).size(), 4);
}

TEST(ToolNavigatorTest, AGivenNavigatorOpensToolsAndTheDefaultDoesNothing) {
    ToolNavigator none;
    none.openTool(QStringLiteral("psso"));
    none.goToGallery();

    QStringList opened;
    int galleries = 0;
    TestToolContext services;
    ToolContext page = services.context(QStringLiteral("psso"));
    page.navigator = ToolNavigator{[&] { ++galleries; }, [&](const QString& id) { opened << id; }};
    page.navigator.openTool(Tool(Tool::resets).id());
    page.navigator.goToGallery();
    EXPECT_EQ(opened, QStringList{QStringLiteral("resets")});
    EXPECT_EQ(galleries, 1);
}

} // namespace
