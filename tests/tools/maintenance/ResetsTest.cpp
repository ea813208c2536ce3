#include "support/AwaitTask.h"

#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"
#include <gtest/gtest.h>

#include "look/ConfirmButton.h"
#include "toolkit/ActionRow.h"
#include "toolkit/OutputBox.h"
#include "tools/maintenance/Resets.h"
#include "tools/maintenance/pages/ResetsPage.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using PageTestKit::waitUntil;

namespace {

const QString helperOff = QStringLiteral("Cancelled: the admin helper isn't turned on.");

TEST(ResetsReport, HeaderBodyAndFailureLine) {
    EXPECT_EQ(Resets::report("Flush DNS", {}), "== Flush DNS ==\nDone.");
    EXPECT_EQ(Resets::report("Flush DNS", {"  ok\n", {}, 0}), "== Flush DNS ==\nok");
    EXPECT_EQ(Resets::report("X", {{}, {}, 1}), "== X ==\nFailed or cancelled (exit 1):\n");
    EXPECT_EQ(Resets::report("Flush DNS", {{}, helperOff, -128}),
              "== Flush DNS ==\nFailed or cancelled (exit -128):\n" + helperOff);
    EXPECT_EQ(Resets::report("X", {"out\n", "err\n", 2}),
              "== X ==\nFailed or cancelled (exit 2):\nout\n\nerr");
}

TEST(ResetsRoot, DnsAndSpotlightRunFixedLinesAsRoot) {
    FakeCommandRunner runner;
    runner.adminResults = {{}, {{}, helperOff, -128}};
    Resets resets(runner);
    await(resets.flushDNS());
    EXPECT_EQ(resets.output(), "== Flush DNS ==\nDone.");
    await(resets.rebuildSpotlight());
    EXPECT_EQ(resets.output(), "== Rebuild Spotlight ==\nFailed or cancelled (exit -128):\n" + helperOff);
    const auto calls = runner.adminCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].command, "/usr/bin/dscacheutil -flushcache; /usr/bin/killall -HUP mDNSResponder 2>&1");
    EXPECT_EQ(calls[1].command, "/usr/bin/mdutil -E / 2>&1");
    EXPECT_TRUE(runner.userCalls().isEmpty());
}

TEST(ResetsUser, LaunchServicesRebuildsOnlyAfterTheCollectStep) {
    FakeCommandRunner runner;
    QList<ShellResult> answers{{"gc out", {}, 0}, {"rebuilt", {}, 0}};
    runner.userHandler = [&](const QString&, const QStringList&) { return answers.takeFirst(); };
    Resets resets(runner);
    await(resets.rebuildLaunchServices());
    EXPECT_EQ(resets.output(), "== Rebuild Launch Services ==\nrebuilt");
    ASSERT_EQ(runner.calls.size(), 2);
    EXPECT_EQ(runner.calls[0].path, Resets::lsregister);
    EXPECT_EQ(runner.calls[0].args, QStringList{"-gc"});
    EXPECT_EQ(runner.calls[1].args, (QStringList{"-r", "-f", "-all", "local,system,user"}));

    runner.calls.clear();
    answers = {{{}, "lsregister: no such file", -1}};
    await(resets.rebuildLaunchServices());
    EXPECT_EQ(runner.calls.size(), 1);
    EXPECT_EQ(resets.output(),
              "== Rebuild Launch Services ==\nFailed or cancelled (exit -1):\nlsregister: no such file");
}

TEST(ResetsUser, DockAndFinderThroughTheRealRunner) {
    // killall stands in as /bin/false, so a real process reports the failure.
    FakeCommandRunner runner;
    runner.realPaths["/usr/bin/killall"] = "/bin/false";
    Resets resets(runner);
    await(resets.restartDockAndFinder());
    EXPECT_EQ(resets.output(), "== Restart Dock and Finder ==\nFailed or cancelled (exit 1):\n");
    EXPECT_EQ(runner.calls[0].args, (QStringList{"Dock", "Finder"}));
}

class ClearIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.path() + "/var/folders/";
        cache = root + "zz/abc123/C/";
        ASSERT_TRUE(QDir().mkpath(cache));
        runner.userHandler = [this](const QString& path, const QStringList& args) {
            if (path == "/usr/bin/getconf")
                return ShellResult{reported + "\n", {}, 0};
            killArgs = args;
            return kill;
        };
    }
    void plant(const QString& name, bool folder) {
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(cache + name + "/inner"));
            QFile f(cache + name + "/inner/store.index");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            QFile f(cache + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString run() {
        Resets resets(runner, {root});
        await(resets.clearIcons());
        return resets.output();
    }

    QTemporaryDir tmp;
    QString root, cache, reported;
    ShellResult kill;
    QStringList killArgs;
    FakeCommandRunner runner;
};

TEST_F(ClearIconsTest, RemovesTheCachesInOrderAndRestartsTheDock) {
    reported = cache;
    plant("com.apple.iconservices", true);
    plant("com.apple.iconservicesagent", true);
    plant("com.apple.dock.iconcache", false);
    EXPECT_EQ(run(),
              "== Clear icon cache ==\nRemoved: com.apple.iconservices, com.apple.iconservicesagent, "
              "com.apple.dock.iconcache\nRestarted the Dock. Log out and back in if an icon is still stale.");
    EXPECT_FALSE(QFile::exists(cache + "com.apple.iconservices"));
    EXPECT_FALSE(QFile::exists(cache + "com.apple.dock.iconcache"));
    EXPECT_EQ(killArgs, (QStringList{"iconservicesagent", "Dock"}));
}

TEST_F(ClearIconsTest, NothingThereStillRestartsAndAFailedRestartIsSaid) {
    reported = cache;
    plant("com.apple.dock.iconcache", false);
    EXPECT_EQ(run(), "== Clear icon cache ==\nRemoved: com.apple.dock.iconcache\n"
                     "Restarted the Dock. Log out and back in if an icon is still stale.");
    kill = {{}, "No matching processes belonging to you were found", 1};
    EXPECT_EQ(run(), "== Clear icon cache ==\nRemoved: nothing (already clear or protected)\n"
                     "Couldn't restart the Dock (exit 1).");
}

TEST_F(ClearIconsTest, ALinkedCacheIsRemovedWithoutItsTarget) {
    reported = cache;
    QTemporaryDir elsewhere;
    QFile keep(elsewhere.path() + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    ASSERT_TRUE(QFile::link(elsewhere.path(), cache + "com.apple.iconservices"));
    EXPECT_TRUE(run().contains("Removed: com.apple.iconservices\n"));
    EXPECT_TRUE(QFile::exists(elsewhere.path() + "/keep.txt"));
}

TEST_F(ClearIconsTest, AnUnexpectedFolderLeavesEverythingInPlace) {
    plant("com.apple.iconservices", true);
    for (const QString& bad :
         {QString(), tmp.path() + "/Users/alex/", root + "../../zz/", QStringLiteral("/")}) {
        reported = bad;
        runner.calls.clear();
        EXPECT_EQ(run(), "Unexpected cache path " + bad + ". Nothing was removed.");
        EXPECT_EQ(runner.calls.size(), 1) << "nothing restarted for " << bad.toStdString();
    }
    EXPECT_TRUE(QFile::exists(cache + "com.apple.iconservices/inner/store.index"));
    EXPECT_TRUE(Resets::isUserCacheDir("/private/var/folders/zz/x/C/", Resets::systemCacheRoots()));
    EXPECT_TRUE(Resets::isUserCacheDir("/var/folders/zz/x/C/", Resets::systemCacheRoots()));
    EXPECT_FALSE(Resets::isUserCacheDir("/var/folders/../../etc/", Resets::systemCacheRoots()));
}

TEST(ResetsPageTest, RowsCommandsAndOneActionAtATime) {
    FakeCommandRunner runner;
    HeldRunner held{runner};
    ResetsPage page(PageTestKit::context("resets", "Resets", held));
    const auto rows = page.findChildren<ActionRow*>();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_FALSE(rows[4]->hasDivider());
    EXPECT_TRUE(rows[3]->hasDivider());
    auto* output = page.findChild<OutputBox*>("reset.output");
    auto* flush = page.findChild<QPushButton*>("reset.flushDNS");
    auto* dock = page.findChild<QPushButton*>("reset.dockFinder");

    held.holding = true;
    flush->click();
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 1; }));
    EXPECT_FALSE(dock->isEnabled());
    EXPECT_TRUE(page.resets().busy());
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page.resets().busy(); }));
    EXPECT_EQ(output->text(), "== Flush DNS ==\nDone.");
    EXPECT_TRUE(dock->isEnabled());

    // The Spotlight rebuild asks for a second click before anything runs.
    held.holding = false;
    auto* spotlight = page.findChild<ConfirmButton*>("reset.spotlight");
    spotlight->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.adminCalls().size(), 1);
    EXPECT_TRUE(spotlight->isArmed());
    spotlight->click();
    ASSERT_TRUE(waitUntil([&] { return runner.adminCalls().size() == 2 && !page.resets().busy(); }));
    EXPECT_EQ(output->text(), "== Rebuild Spotlight ==\nDone.");
}

} // namespace
