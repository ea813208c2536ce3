#include "tools/profile_helpers/AppInspector.h"
#include "tools/profile_helpers/LoginRuleKind.h"
#include "tools/profile_helpers/PPPCService.h"
#include "tools/profile_helpers/PayloadBuilderKind.h"
#include "tools/profile_helpers/PayloadBuilderOutputFormat.h"

#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PPPCService, TableOffersOnlyTheGrantsEachServiceTakes) {
    const auto& all = PPPCService::all();
    ASSERT_EQ(all.size(), 21);
    EXPECT_EQ(all[0],
              (PPPCService{"SystemPolicyAllFiles", "Full Disk Access", {Grant::allow, Grant::deny}, false}));
    EXPECT_EQ(all[16].key, "ListenEvent");
    EXPECT_EQ(all[17].key, "ScreenCapture");
    for (int i : {16, 17})
        EXPECT_EQ(all[i].grants, (QList<Grant>{Grant::deny, Grant::standardUser}));
    for (int i : {19, 20})
        EXPECT_EQ(all[i].grants, QList<Grant>{Grant::deny});
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].deprecated27, i >= 18) << all[i].key.toStdString();
        if (i != 16 && i != 17) {
            EXPECT_FALSE(all[i].grants.contains(Grant::standardUser)) << all[i].key.toStdString();
        }
    }
    EXPECT_EQ(all[20].key, "Microphone");
}

TEST(PayloadBuilderTypes, RawValuesAndTitles) {
    QStringList grants;
    for (Grant g : allGrants())
        grants << rawValue(g);
    EXPECT_EQ(grants, (QStringList{"Not set", "Allow", "Deny", "Let standard user allow"}));
    QStringList ruleTypes, titles;
    for (LoginRuleKind k : allLoginRuleKinds()) {
        ruleTypes << rawValue(k);
        titles << title(k);
    }
    EXPECT_EQ(ruleTypes, (QStringList{"BundleIdentifier", "BundleIdentifierPrefix", "TeamIdentifier", "Label",
                                      "LabelPrefix"}));
    EXPECT_EQ(titles, (QStringList{"Bundle ID", "Bundle ID prefix", "Team ID", "Label", "Label prefix"}));
    QStringList kinds, formats;
    for (auto k : PayloadBuilder::allKinds())
        kinds << PayloadBuilder::rawValue(k);
    for (auto f : PayloadBuilder::allOutputFormats())
        formats << PayloadBuilder::rawValue(f);
    EXPECT_EQ(kinds, (QStringList{"PPPC", "Login Items", "Notifications"}));
    EXPECT_EQ(formats, (QStringList{"Profile (.mobileconfig)", "Declaration (DDM)"}));
}

TEST(AppInspector, TeamIdentifierLine) {
    const struct {
        const char* output;
        const char* team;
    } cases[] = {
        {"Executable=/x\nAuthority=Developer ID\nTeamIdentifier=ABCDE12345\nSealed Resources", "ABCDE12345"},
        {"TeamIdentifier=not set\n", ""},
        {"Info: TeamIdentifier=ABCDE12345\n", ""},
        {" TeamIdentifier=ABCDE12345\n", ""},
        {"\n\nTeamIdentifier=FIRST\nTeamIdentifier=SECOND", "FIRST"},
        {"code object is not signed at all", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppInspector::teamID(c.output), c.team) << c.output;
}

TEST(AppInspector, DesignatedRequirementLine) {
    const struct {
        const char* output;
        std::optional<QString> requirement;
    } cases[] = {
        {"Executable=/x\ndesignated => identifier \"com.a\" and anchor apple generic  \t\n",
         "identifier \"com.a\" and anchor apple generic"},
        {"# designated => cdhash H\"cae43d9f\"", std::nullopt},
        {"designated => first\ndesignated => second", "first"},
        {"designated => a designated => b", "a designated => b"},
        {"code object is not signed at all", std::nullopt},
        {"designated =>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppInspector::codeRequirement(c.output), c.requirement) << c.output;
}

namespace {

QString makeBundle(const QTemporaryDir& root, const QString& folder, const QByteArray& infoDict) {
    const QString path = root.filePath(folder);
    QDir().mkpath(path + "/Contents");
    if (!infoDict.isNull()) {
        QFile info(path + "/Contents/Info.plist");
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + infoDict +
                   "</dict></plist>\n");
    }
    return path;
}

} // namespace

TEST(AppInspector, InspectsBundleNames) {
    QTemporaryDir root;
    const QByteArray id = "<key>CFBundleIdentifier</key><string>com.example.app</string>";
    const struct {
        const char* folder;
        QByteArray info;
        const char* name;
    } cases[] = {
        {"Display.app",
         id + "<key>CFBundleDisplayName</key><string>Shown</string><key>CFBundleName</key><string>B</string>",
         "Shown"},
        {"Named.app", id + "<key>CFBundleName</key><string>Bundle Name</string>", "Bundle Name"},
        {"My.Tool.app", id + "<key>CFBundleName</key><integer>3</integer>", "My.Tool"},
        {"Empty.app", id + "<key>CFBundleDisplayName</key><string></string>", ""},
    };
    for (const auto& c : cases) {
        const QString path = makeBundle(root, c.folder, c.info);
        const auto entry = await(AppInspector::inspect(path, CommandRunner::shell()));
        ASSERT_TRUE(entry) << c.folder;
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->bundleID, "com.example.app");
        EXPECT_EQ(entry->path, path);
        EXPECT_FALSE(entry->id.isEmpty());
    }
    const QString same = makeBundle(root, "Same.app", id);
    const auto first = await(AppInspector::inspect(same, CommandRunner::shell()));
    const auto second = await(AppInspector::inspect(same, CommandRunner::shell()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    AppEntry copy = *second;
    copy.id = first->id;
    EXPECT_EQ(*first, copy);
}

TEST(AppInspector, ReadsTeamAndRequirementFromCodesign) {
    // codesign writes its findings to standard error; the stand-in does the same through the
    // real runner, answering each of the two readings with recorded output.
    QTemporaryDir root;
    const QString codesign = root.filePath("codesign");
    QFile script(codesign);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "case \"$1 $2\" in\n"
                                "  \"-dvv %1\") cat '%2' >&2 ;;\n"
                                "  \"-d -r-\") [ \"$3\" = '%1' ] && cat '%3' >&2 ;;\n"
                                "esac\n")
                     .arg(root.filePath("Signed.app"), TESSELLON_TEST_DATA "/diagnostics/codesign-signed.txt",
                          TESSELLON_TEST_DATA "/profile_helpers/codesign-d-r.txt")
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    FakeCommandRunner runner;
    runner.realPaths["/usr/bin/codesign"] = codesign;

    const QString path =
        makeBundle(root, "Signed.app", "<key>CFBundleIdentifier</key><string>de.mse4mac.i01.leser</string>");
    const auto entry = await(AppInspector::inspect(path, runner));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->teamID, "ABCDE12345");
    EXPECT_EQ(entry->codeRequirement, "identifier \"de.mse4mac.i01.leser\" and certificate leaf = "
                                      "H\"6d7dbacaf1fa6de6d7f5f246f2e0e6469e6a7b67\"");
    ASSERT_EQ(runner.calls.size(), 2);
    EXPECT_EQ(runner.calls[0].path, "/usr/bin/codesign");
    EXPECT_EQ(runner.calls[1].args, QStringList({"-d", "-r-", path}));
}

TEST(AppInspector, RefusesWhatIsNoBundle) {
    QTemporaryDir root;
    FakeCommandRunner runner;
    EXPECT_FALSE(await(AppInspector::inspect(makeBundle(root, ".app", QByteArray()), runner)));
    EXPECT_FALSE(await(AppInspector::inspect(
        makeBundle(root, "NoID.app", "<key>CFBundleName</key><string>X</string>"), runner)));
    EXPECT_FALSE(await(AppInspector::inspect(root.filePath("Missing.app"), runner)));
    EXPECT_TRUE(runner.calls.isEmpty());
}

TEST(AppEntry, TypedInEntryIsNamedByItsIdentifier) {
    const AppEntry a = AppEntry::typedIn("com.example.typed");
    EXPECT_EQ(a.name, "com.example.typed");
    EXPECT_EQ(a.bundleID, "com.example.typed");
    EXPECT_TRUE(a.teamID.isEmpty());
    EXPECT_FALSE(a.path);
    EXPECT_FALSE(a.codeRequirement);
    EXPECT_NE(a.id, AppEntry::typedIn("com.example.typed").id);
}
