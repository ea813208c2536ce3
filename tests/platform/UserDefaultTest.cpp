#include "platform/UserDefault.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"

#include "support/ModelPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("defaults.plist")); }
    QTemporaryDir dir;
    UserDefaults store{path()};
};

TEST_F(UserDefaultTest, ReadsTheDefaultUntilAValueOfItsTypeIsStored) {
    const UserDefault<QString> mode{"mode", QStringLiteral("home")};
    EXPECT_EQ(mode.value(store), QStringLiteral("home"));
    EXPECT_EQ(mode.stored(store), std::nullopt);

    store.set(QStringLiteral("mode"), ConfigValue(true)); // another type counts as absent
    EXPECT_EQ(mode.value(store), QStringLiteral("home"));
    EXPECT_EQ(mode.stored(store), std::nullopt);

    EXPECT_TRUE(mode.set(QStringLiteral("tools"), store));
    EXPECT_EQ(mode.value(store), QStringLiteral("tools"));
    EXPECT_EQ(UserDefaults(path()).string(QStringLiteral("mode")), QStringLiteral("tools")); // saved

    mode.remove(store);
    EXPECT_FALSE(store.contains(QStringLiteral("mode")));
    EXPECT_EQ(mode.value(store), QStringLiteral("home"));
}

TEST_F(UserDefaultTest, AListOfTextsIsAnArrayOfStringsAndSkipsOtherItems) {
    const UserDefault<QStringList> recents{"recents", {}};
    recents.set({QStringLiteral("/a"), QStringLiteral("/b")}, store);
    EXPECT_EQ(store.value(QStringLiteral("recents")), ConfigValue::strings({"/a", "/b"}));

    store.set(QStringLiteral("recents"),
              ConfigArray{ConfigValue("/c"), ConfigValue(qint64(4)), ConfigValue("/d")});
    EXPECT_EQ(recents.value(store), (QStringList{QStringLiteral("/c"), QStringLiteral("/d")}));
    store.set(QStringLiteral("recents"), ConfigValue("/e")); // a lone text is not a list
    EXPECT_EQ(recents.stored(store), std::nullopt);
}

TEST_F(UserDefaultTest, ObserversHearEveryChangeOfTheirKeyOnly) {
    const UserDefault<bool> flag{"flag", false};
    QObject context;
    int calls = 0;
    flag.observe(
        &context, [&] { ++calls; }, store);
    flag.set(true, store);
    flag.set(true, store); // unchanged
    store.set(QStringLiteral("other"), ConfigValue(true));
    store.set(QStringLiteral("flag"), ConfigValue(false)); // a write that bypasses the declaration
    flag.remove(store);
    EXPECT_EQ(calls, 3);
}

// Stored files rely on these keys and types: a change here is a change of the
// file format, which no build may make by accident.
TEST_F(UserDefaultTest, DeclaredKeysTypesAndDefaultsStayAsStored) {
    struct Row {
        QString key;
        ConfigValue written; // the default value as the store holds it
    };
    const auto row = [this](const auto& declared) {
        declared.set(declared.defaultValue(), store);
        return Row{declared.key(), *store.value(declared.key())};
    };
    const struct {
        Row actual;
        const char* key;
        ConfigValue written;
    } cases[] = {
        {row(Defaults::startIn), "startIn", ConfigValue("home")},
        {row(Defaults::quitAlwaysKeepsWindows), "NSQuitAlwaysKeepsWindows", ConfigValue(false)},
        {row(Defaults::persistenceIgnoreState), "ApplePersistenceIgnoreState", ConfigValue(false)},
        {row(Defaults::recentDocuments), "recentDocuments", ConfigValue(ConfigArray{})},
        {row(Defaults::recentProjectServers), "recentProjectServers", ConfigValue(QByteArray())},
        {row(Defaults::sendCrashReports), "sendCrashReports", ConfigValue(false)},
        {row(Defaults::pobbinAlways), "pobbinAlways", ConfigValue(false)},
        {row(Defaults::pobbinDryRun), "pobbinDryRun", ConfigValue(false)},
        {row(Defaults::jamfProConnections), "jamfProConnections", ConfigValue(QByteArray())},
        {row(Defaults::jamfProActiveConnection), "jamfProActiveConnection", ConfigValue("")},
        {row(Defaults::platformRegion), "platformRegion", ConfigValue("us")},
        {row(Defaults::platformClientID), "platformClientID", ConfigValue("")},
        {row(Defaults::platformEnvironmentID), "platformEnvironmentID", ConfigValue("")},
        {row(Defaults::inspectorFormat), "inspectorFormat", ConfigValue("XML")},
        {row(Defaults::legacyFind), "legacyFind", ConfigValue(false)},
        {row(Defaults::iconUploadRemoveWhiteBackground), "iconUpload.removeWhiteBackground",
         ConfigValue(false)},
        {row(Defaults::favoriteTools), "favoriteTools",
         ConfigValue("showMeYourID|computerLookup|securityPosture|logCollector")},
        {row(Defaults::recentTools), "recentTools", ConfigValue("")},
        {row(Defaults::collapsedGuides), "collapsedGuides", ConfigValue("")},
        {row(Defaults::scratchpadFile), "scratchpadFile", ConfigValue("")},
        {row(Defaults::scratchpadOpen), "scratchpadOpen", ConfigValue(false)},
        {row(Defaults::welcomeSeen), "welcomeSeen", ConfigValue(false)},
        {row(Defaults::resetToolPrefs), "resetToolPrefs", ConfigValue(false)},
        {row(Defaults::openTool), "openTool", ConfigValue("")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.key, QString::fromUtf8(c.key));
        EXPECT_EQ(c.actual.written, c.written) << c.key;
    }
}

} // namespace
