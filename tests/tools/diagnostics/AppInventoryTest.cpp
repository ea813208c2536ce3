#include "tools/diagnostics/AppInventory.h"
#include "tools/diagnostics/AppInventoryScan.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixturePath(const char* name) {
    return QStringLiteral(TESSELLON_TEST_DATA "/diagnostics/") + QLatin1String(name);
}

InventoryApp app(const QString& name, const QStringList& archs = {}, bool accepted = true,
                 const QString& assessment = QStringLiteral("Notarized Developer ID")) {
    InventoryApp a;
    a.name = name;
    a.archs = archs;
    a.accepted = accepted;
    a.assessment = assessment;
    return a;
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

void makeBundle(const QString& path, const ConfigDict& info) {
    writeFile(path + "/Contents/Info.plist", PlistCodec::encodeData(ConfigValue(info)));
}

// A stand-in for one macOS tool: appends its arguments to a log and prints a file.
QString stub(const QTemporaryDir& dir, const QString& name, const QString& printed) {
    const QString path = dir.filePath(name);
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1.log'\n%2\n")
                               .arg(path, printed.isEmpty() ? QStringLiteral(":") : "cat '" + printed + "'");
    writeFile(path, script.toUtf8(), true);
    return path;
}

QStringList logged(const QString& stubPath) {
    QFile file(stubPath + ".log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(InventoryApp, ArchitectureLabel) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"arm64e"}, "Apple silicon"},
        {{"arm64", "x86_64"}, "Universal"},
        {{"x86_64h"}, "Intel only"},
        {{}, "Unknown"},
        {{"i386"}, "i386"},
        {{"i386", "ppc"}, "i386, ppc"},
    };
    for (const auto& [archs, label] : cases)
        EXPECT_EQ(app("A", archs).archLabel(), label) << archs.join(' ').toStdString();
}

TEST(AppInventory, SpotlightKeepsOnlyTopLevelBundlesOutsideTheStandardFolders) {
    const QString output = "/Users/x/Downloads/Tool.app\n"
                           "/Users/x/Downloads/Big.app/Contents/Helpers/Sub.app\r\n"
                           "/Users/x/Library/Foo.app\n\n"
                           "/Users/x/.Trash/Old.app\r"
                           "/Users/x/Applications/Mine.app\u2028"
                           "/Users/Shared/Notes.txt\n"
                           "/Applications/Safari.app\n"
                           "/Users/x/Applications Old/A.app";
    EXPECT_EQ(AppInventory::filterSpotlight(output, "/Users/x"),
              QStringList({"/Users/x/Downloads/Tool.app", "/Users/x/Applications Old/A.app"}));
}

TEST(AppInventory, LocationLabels) {
    const std::pair<const char*, const char*> cases[] = {
        {"/System/Applications/Mail.app", "Built-in (System)"},
        {"/Applications/Utilities/Terminal.app", "Applications"},
        {"/Users/x/Applications/Mine.app", "User's Applications"},
        {"/Users/x/Desktop/A.app", "Desktop"},
        {"/Users/x/Downloads/A.app", "Downloads"},
        {"/Users/x/Documents/A.app", "Documents"},
        {"/Users/x/DesktopOld/A.app", "Elsewhere"},
        {"/Users/Shared/A.app", "Elsewhere"},
    };
    for (const auto& [path, label] : cases)
        EXPECT_EQ(AppInventory::location(path, "/Users/x"), label) << path;
}

TEST(AppInventory, ParsesGatekeeperAndArchitectures) {
    QFile recorded(fixturePath("spctl-accepted.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const AppInventory::SpctlVerdict accepted =
        AppInventory::parseSpctl(QString::fromUtf8(recorded.readAll()));
    EXPECT_TRUE(accepted.accepted);
    EXPECT_EQ(accepted.source, "Notarized Developer ID");

    const AppInventory::SpctlVerdict bare = AppInventory::parseSpctl("/Applications/A.app: accepted\n");
    EXPECT_TRUE(bare.accepted);
    EXPECT_EQ(bare.source, "Accepted");
    const AppInventory::SpctlVerdict rejected = AppInventory::parseSpctl("/Applications/A.app: rejected\n");
    EXPECT_FALSE(rejected.accepted);
    EXPECT_EQ(rejected.source, "Rejected");
    EXPECT_EQ(AppInventory::parseSpctl("").source, "Rejected");

    EXPECT_EQ(AppInventory::parseArchs("x86_64 arm64\n"), QStringList({"arm64", "x86_64"}));
    EXPECT_EQ(AppInventory::parseArchs(" \t\u00a0\n"), QStringList());
}

TEST(AppInventory, CsvQuotesFieldsAndMarksRejectedApps) {
    EXPECT_EQ(AppInventory::csv({}, "/Users/x"),
              "Name,Bundle ID,Version,Team ID,Architecture,Gatekeeper,Location,Path\n");

    InventoryApp comma = app("Foo, Inc", {"arm64", "x86_64"});
    comma.bundleID = "com.foo";
    comma.version = "1.0";
    comma.teamID = "ABCDE12345";
    comma.path = "/Applications/Foo.app";
    InventoryApp quote = app("Say \"Hi\"", {}, false, "Rejected");
    quote.path = "/Users/x/Downloads/Hi.app";
    InventoryApp named = app("Tool", {"x86_64"}, false, "Notarized Developer ID");
    named.path = "/opt/Tool.app";
    EXPECT_EQ(AppInventory::csv({comma, quote, named}, "/Users/x"),
              "Name,Bundle ID,Version,Team ID,Architecture,Gatekeeper,Location,Path\n"
              "\"Foo, Inc\",com.foo,1.0,ABCDE12345,Universal,Notarized Developer "
              "ID,Applications,/Applications/Foo.app\n"
              "\"Say \"\"Hi\"\"\",,,,Unknown,Rejected: Rejected,Downloads,/Users/x/Downloads/Hi.app\n"
              "Tool,,,,Intel only,Rejected: Notarized Developer ID,Elsewhere,/opt/Tool.app");

    InventoryApp returned = app("Two\rLines");
    returned.path = "/Applications/Two.app";
    EXPECT_TRUE(AppInventory::csv({returned}, "/Users/x")
                    .endsWith("\n\"Two\rLines\",,,,Unknown,Notarized Developer "
                              "ID,Applications,/Applications/Two.app"));
}

TEST(AppInventory, FolderListingGoesOneLevelDown) {
    QTemporaryDir root;
    const QString apps = root.filePath("Applications");
    for (const char* dir : {"Zed.app", "Utilities/Terminal.app", "A/B/X.app", "Utilities/Readme"})
        QDir().mkpath(apps + '/' + dir);
    writeFile(apps + "/Loose.app", "not a folder, still an app by its name");
    writeFile(apps + "/Notes.txt", "");
    EXPECT_EQ(AppInventory::appBundles({apps, root.filePath("missing")}),
              QStringList({apps + "/Loose.app", apps + "/Utilities/Terminal.app", apps + "/Zed.app"}));
}

TEST(AppInventory, InspectReadsInfoPlistAndTheThreeTools) {
    QTemporaryDir dir;
    FakeCommandRunner commands;
    const QString codesign = commands.realPaths["/usr/bin/codesign"] =
        stub(dir, "codesign", fixturePath("codesign-signed.txt"));
    const QString spctl = commands.realPaths["/usr/sbin/spctl"] =
        stub(dir, "spctl", fixturePath("spctl-accepted.txt"));
    writeFile(dir.filePath("lipo.txt"), "x86_64 arm64\n");
    const QString lipo = commands.realPaths["/usr/bin/lipo"] = stub(dir, "lipo", dir.filePath("lipo.txt"));

    const QString bundle = dir.filePath("Tool.app");
    makeBundle(bundle, ConfigDict{{"CFBundleName", "Tool"},
                                  {"CFBundleDisplayName", ""},
                                  {"CFBundleIdentifier", "com.example.tool"},
                                  {"CFBundleShortVersionString", "2.1"},
                                  {"CFBundleExecutable", "Tool"}});
    writeFile(bundle + "/Contents/MacOS/Tool", "", true);

    const std::optional<InventoryApp> inspected = await(AppInventory::inspect(bundle, commands));
    ASSERT_TRUE(inspected);
    EXPECT_EQ(inspected->name, "") << "a display name that is a string wins even when empty";
    EXPECT_EQ(inspected->bundleID, "com.example.tool");
    EXPECT_EQ(inspected->version, "2.1");
    EXPECT_EQ(inspected->teamID, "ABCDE12345");
    EXPECT_EQ(inspected->path, bundle);
    EXPECT_EQ(inspected->archs, QStringList({"arm64", "x86_64"}));
    EXPECT_TRUE(inspected->accepted);
    EXPECT_EQ(inspected->assessment, "Notarized Developer ID");
    EXPECT_EQ(logged(codesign), QStringList({"-dvv " + bundle}));
    EXPECT_EQ(logged(spctl), QStringList({"-a -vv -t exec " + bundle}));
    EXPECT_EQ(logged(lipo), QStringList({"-archs " + bundle + "/Contents/MacOS/Tool"}));
}

TEST(AppInventory, InspectFallsBackWhenToolsAndInfoSayNothing) {
    QTemporaryDir dir;
    FakeCommandRunner commands;
    writeFile(dir.filePath("unsigned.txt"), "Executable=/x\nTeamIdentifier=not set\n");
    const QString codesign = commands.realPaths["/usr/bin/codesign"] =
        stub(dir, "codesign", dir.filePath("unsigned.txt"));
    commands.realPaths["/usr/sbin/spctl"] = dir.filePath("no-such-spctl");
    const QString lipo = commands.realPaths["/usr/bin/lipo"] = stub(dir, "lipo", {});

    const QString bundle = dir.filePath("Foo Bar.app");
    QDir().mkpath(bundle);
    const std::optional<InventoryApp> inspected = await(AppInventory::inspect(bundle, commands));
    ASSERT_TRUE(inspected);
    EXPECT_EQ(inspected->name, "Foo Bar");
    EXPECT_EQ(inspected->teamID, "");
    EXPECT_FALSE(inspected->accepted);
    EXPECT_EQ(inspected->assessment, "Rejected");
    EXPECT_EQ(inspected->archLabel(), "Unknown");
    EXPECT_EQ(logged(lipo), QStringList({"-archs /nonexistent"}));

    EXPECT_FALSE(await(AppInventory::inspect(dir.filePath("Gone.app"), commands)));
    EXPECT_TRUE(logged(codesign).size() == 1) << "no command runs for a missing bundle";
}

TEST(AppInventoryScan, InspectsEachBundleOnceAndSortsByName) {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString apps = dir.filePath("Applications");
    makeBundle(apps + "/beta.app", ConfigDict{{"CFBundleName", "beta"}});
    makeBundle(apps + "/Alpha.app", ConfigDict{{"CFBundleName", "Alpha"}});
    makeBundle(home + "/Downloads/Gamma.app", ConfigDict{{"CFBundleName", "Gamma"}});
    QDir().mkpath(home + "/Applications");
    ASSERT_TRUE(QFile::link(apps + "/beta.app", home + "/Applications/Link.app"));

    writeFile(dir.filePath("spotlight.txt"),
              (home + "/Downloads/Gamma.app\n" + home + "/Downloads/Gone.app\n" + home + "/Library/X.app\n")
                  .toUtf8());
    FakeCommandRunner commands;
    const QString mdfind = commands.realPaths["/usr/bin/mdfind"] =
        stub(dir, "mdfind", dir.filePath("spotlight.txt"));
    writeFile(dir.filePath("ok.txt"), "x: accepted\n");
    commands.realPaths["/usr/sbin/spctl"] = stub(dir, "spctl", dir.filePath("ok.txt"));
    const QString codesign = commands.realPaths["/usr/bin/codesign"] = stub(dir, "codesign", {});
    commands.realPaths["/usr/bin/lipo"] = stub(dir, "lipo", {});

    AppInventoryScan scan(commands);
    scan.setSourcesForTesting({apps, home + "/Applications"}, home);
    QSignalSpy finished(&scan, &AppInventoryScan::finished);
    await(scan.scan());

    QStringList names;
    for (const InventoryApp& a : scan.apps())
        names << a.name;
    EXPECT_EQ(names, QStringList({"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(scan.apps().at(1).path, apps + "/beta.app") << "the folder listing's path is met first";
    EXPECT_EQ(scan.totalCount(), 4) << "the missing Spotlight hit still counts";
    EXPECT_EQ(scan.done(), 4);
    EXPECT_FALSE(scan.scanning());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0), QVariantList({0, 3}));
    EXPECT_EQ(logged(mdfind),
              QStringList({"-onlyin " + home +
                           " -onlyin /Users/Shared kMDItemContentType == 'com.apple.application-bundle'"}));
    EXPECT_EQ(logged(codesign).size(), 3);
}

TEST(AppInventoryScan, ScanThatFindsNothingEndsEmpty) {
    QTemporaryDir dir;
    FakeCommandRunner commands;
    commands.realPaths["/usr/bin/mdfind"] = dir.filePath("no-mdfind");
    AppInventoryScan scan(commands);
    scan.setSourcesForTesting({dir.filePath("none")}, dir.filePath("home"));
    QSignalSpy finished(&scan, &AppInventoryScan::finished);
    await(scan.scan());
    EXPECT_TRUE(scan.apps().isEmpty());
    EXPECT_EQ(scan.totalCount(), 0);
    EXPECT_EQ(scan.done(), 0);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0), QVariantList({0, 0}));
}
