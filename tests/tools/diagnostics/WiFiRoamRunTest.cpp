/*
 * Takes a Wi-Fi roam test through its life: start, stop with collection, cancel, and zipping the
 * saved runs. The root folder, the settings, the clock, the pauses and the command runner are all
 * supplied by the fixture, so no admin script really runs and the files it would have written are
 * laid down by the tests. The active run lives in the settings as folder, start and mode; start
 * stores it, and a good stop or a finished cancel clears the folder. Tests that need two
 * operations at once hold a command back, let the event loop turn, and then begin the second.
 */
#include "tools/diagnostics/WiFiRoamRun.h"

#include "DiagnosticsFixtures.h"
#include "exec/Completion.h"
#include "exec/Shell.h"
#include "model/Clock.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/WriteFault.h"

#include <QCoroTask>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// 2026-01-04 07:05:30 local time.
const QDateTime startTime(QDate(2026, 1, 4), QTime(7, 5, 30));
// The name is date, hour and minute, then the mode. The start time's 30 seconds are dropped, so
// two starts within one minute get the same name.
const QString runName = QStringLiteral("20260104-0705-6E-Off");

// Ends after the event loop has turned once. The timer's lambda completes its own copy of done, so
// the copies have to share one state for the waiting coroutine to wake.
QCoro::Task<void> nextTurn() {
    Completion<bool> done;
    QTimer::singleShot(0, QCoreApplication::instance(), [done] { done.complete(true); });
    co_await done;
}

class WiFiRoamRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Lies inside the temporary folder, so the parent named Desktop is not the system's
        // Desktop.
        root = dir.filePath(QStringLiteral("Desktop/WiFi6E-Test"));
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.plist")));
        now = startTime;
        // The source reads the member on each call, so a test moves time by assigning to now.
        Clock::setSource([this] { return now; });
        runner.userResults.insert(QStringLiteral("/usr/sbin/system_profiler"),
                                  {diagnosticsFixture("system_profiler-SPHardwareDataType.txt"), {}, 0});
        runner.userResults.insert(QStringLiteral("/usr/bin/sw_vers"), {QStringLiteral("24D70\n"), {}, 0});
    }
    // The clock source points into this fixture, which is about to go; left in place, the next
    // reading of the clock would use a dead object.
    void TearDown() override { Clock::setSource({}); }

    // Built when a run is made, so a test that changes root has to do so before calling make.
    WiFiRoamRun::Sources sources() {
        WiFiRoamRun::Sources s;
        s.root = root;
        s.userName = [] { return QStringLiteral("o'brien"); };
        s.computerName = [] { return QStringLiteral("Front Desk Mac"); };
        s.osVersion = [] { return QVersionNumber(15, 3, 1); };
        s.reveal = [this](const QList<QUrl>& files) { revealed = files; };
        // Notes the length asked for and gives way for one turn in place of sleeping, so waits of
        // many passes end quickly. onPause gets the number of pauses so far, counted from 1, and
        // lets a test act at a chosen pass.
        s.pause = [this](int ms) -> QCoro::Task<void> {
            pauses.append(ms);
            if (onPause)
                onPause(int(pauses.size()));
            // Without a real return to the event loop the waiting code would never let a held
            // command finish.
            co_await nextTurn();
        };
        return s;
    }
    // Takes the runner as an argument so that a test can put a holding runner in front of the fake
    // one.
    std::unique_ptr<WiFiRoamRun> make(CommandRunner& with) {
        return std::make_unique<WiFiRoamRun>(with, *defaults, sources());
    }
    std::unique_ptr<WiFiRoamRun> make() { return make(runner); }

    // A run folder as the start script leaves it, stored as the active test.
    QString activeRun(const QString& name = runName, const QString& mode = QStringLiteral("Off")) {
        // Lays down the folder, the notes file and both snapshots, then the settings, so stop and
        // cancel can be tested without start. The after snapshot is there already because no
        // script will write it.
        const QString folder = root + u'/' + name;
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/test-notes.txt"), "Sun Jan  4 07:05:30 CET 2026\n");
        write(folder + QStringLiteral("/wdutil-before.txt"), diagnosticsFixture("wdutil-info.txt").toUtf8());
        write(folder + QStringLiteral("/wdutil-after.txt"),
              diagnosticsFixture("wdutil-info-macos15.4.txt").toUtf8());
        Defaults::wifiRoamActiveFolder.set(folder, *defaults);
        // The start is stored in seconds since the epoch as a double, so the milliseconds are
        // divided by 1000.
        Defaults::wifiRoamActiveStart.set(double(startTime.toMSecsSinceEpoch()) / 1000.0, *defaults);
        Defaults::wifiRoamActiveMode.set(mode, *defaults);
        return folder;
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Empty means that no test is active.
    QString stored() const { return Defaults::wifiRoamActiveFolder.value(*defaults); }

    // Declared before the settings, so the folder is removed after the store whose file lies in
    // it.
    QTemporaryDir dir;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    QDateTime now;
    FakeCommandRunner runner;
    QList<QUrl> revealed;
    // Never cleared, so its size counts the pauses of every cancel within one test.
    QList<int> pauses;
    std::function<void(int)> onPause;
};

TEST_F(WiFiRoamRunTest, StartRunsTheScriptInlineAsRootAndStoresTheRun) {
    // Stands in for the start script: it makes the run folder and the first snapshot, from which
    // the "At start" line is read, and prints the marker STARTED that counts as success.
    runner.adminHandler = [this](const FakeCommandRunner::Call&) {
        const QString folder = root + u'/' + runName;
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/wdutil-before.txt"), diagnosticsFixture("wdutil-info.txt").toUtf8());
        return ShellResult{QStringLiteral("STARTED"), {}, 0};
    };
    auto run = make();
    // Just the mode is given here; the other details stay empty.
    run->setDetails({WiFiRoam::Mode::off, {}, {}, {}, {}, {}});
    QCoro::waitFor(run->start());

    ASSERT_EQ(runner.adminCalls().size(), 1);
    // The script goes inline, each argument one quoted word; no script file is left for root to run.
    EXPECT_EQ(runner.adminCalls()[0].command,
              QStringLiteral("/bin/zsh -c ") + Shell::quote(WiFiRoam::startScript) +
                  QStringLiteral(" zsh 'o'\\''brien' '") + root + u'/' + runName + QStringLiteral("' 2>&1"));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("brisvale-wifiroam-*")}), QStringList());
    EXPECT_EQ(stored(), root + u'/' + runName);
    EXPECT_EQ(Defaults::wifiRoamActiveStart.value(*defaults), double(startTime.toMSecsSinceEpoch()) / 1000.0);
    EXPECT_EQ(Defaults::wifiRoamActiveMode.value(*defaults), QStringLiteral("Off"));
    // The fixture snapshot names the network "Corp : Guest", so a name with a colon in it must
    // come through whole.
    EXPECT_EQ(run->output(),
              QStringLiteral("Started ") + runName +
                  QStringLiteral(". Extra Wi-Fi, EAPOL, DHCP and DNS logging is on.\nAt start: Corp "
                                 ": Guest, AP 0c:11:22:33:44:55, 6 GHz channel 6g37/160, 160 MHz, -61 dBm"));
    // The list of runs has been refreshed by the start itself; nobody calls refreshRuns here.
    EXPECT_EQ(run->runs(), (QList<QUrl>{QUrl::fromLocalFile(root + u'/' + runName)}));
    EXPECT_FALSE(run->running());
}

TEST_F(WiFiRoamRunTest, AFailedOrRefusedStartStoresNothing) {
    // runsScript tells whether the admin runner may be reached at all: the last three cases must
    // be refused before that.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        ShellResult answer;
        bool runsScript;
        QString output;
    };
    // No details are set in this test, so the run has the mode Automatic, and the folder name with
    // it.
    const QString folder = root + u'/' + QStringLiteral("20260104-0705-6E-Automatic");
    // The cases share one folder tree and build on each other, so their order matters: each
    // prepare starts from what the one before left behind.
    const Case cases[] = {
        {"helper off",
         [] {},
         {QString(), QStringLiteral("Cancelled: the admin helper isn't turned on."), -128},
         true,
         QStringLiteral("Couldn't start the test:\nCancelled: the admin helper isn't turned on.")},
        {"no marker",
         [] {},
         {QStringLiteral("The run folder already exists or is a link."), {}, 1},
         true,
         QStringLiteral("Couldn't start the test:\nThe run folder already exists or is a link.")},
        {"same minute",
         [&] { QDir().mkpath(folder); },
         {},
         false,
         QStringLiteral("Couldn't start the test:\nA test was already started this minute "
                        "(20260104-0705-6E-Automatic). Wait a minute, then start again.")},
        {"root is a link",
         [&] {
             // Clears the folder left by the "same minute" case, as a link can't be made where
             // something already stands.
             QDir(root).removeRecursively();
             QDir().mkpath(dir.filePath(QStringLiteral("elsewhere")));
             QDir().mkpath(dir.filePath(QStringLiteral("Desktop")));
             QFile::link(dir.filePath(QStringLiteral("elsewhere")), root);
         },
         {},
         false,
         // This Desktop is not the system's: the folder is named by its path.
         QStringLiteral("Couldn't start the test:\n") + root +
             QStringLiteral(" is a link, not a folder. Move it away, then start again.")},
        {"the Desktop is a link",
         [&] {
             // root is a link by now and is removed as a file. Then the Desktop folder makes way
             // for a link to the folder that the case before created.
             QFile::remove(root);
             QDir(dir.filePath(QStringLiteral("Desktop"))).removeRecursively();
             QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("Desktop")));
         },
         {},
         false,
         QStringLiteral("Couldn't start the test:\n") + dir.filePath(QStringLiteral("Desktop")) +
             QStringLiteral(" is a link, not a folder. Move it away, then start again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // The runner is shared by all the cases, so its record is emptied for the count below to
        // be about this case.
        runner.calls.clear();
        runner.adminResults = {c.answer};
        auto run = make();
        QCoro::waitFor(run->start());
        EXPECT_EQ(runner.adminCalls().size(), c.runsScript ? 1 : 0);
        EXPECT_EQ(run->output(), c.output);
        // Nothing may be stored after a refusal, or the next stop would try to collect a run that
        // never began.
        EXPECT_EQ(stored(), QString());
        EXPECT_FALSE(run->running());
    }
}

TEST_F(WiFiRoamRunTest, StopCollectsWithProgressAppendsTheNotesAndEndsTheTest) {
    const QString folder = activeRun();
    // The walk lasted 25 minutes. Ten more are added for the collection, which gives the '35' at
    // the end of the command.
    now = startTime.addSecs(25 * 60);
    // Chunks are what the script prints while it runs. Lines that begin with STEP: are progress;
    // "noise" is not. The result that follows is the text the finished log ends with.
    runner.adminChunks = {QStringLiteral("STEP: Saving the Wi-Fi log buffer\nnoise\n"),
                          QStringLiteral("STEP: Running Wireless Diagnostics (a few minutes)\n")};
    runner.adminResults = {{QStringLiteral("STEP: Saving the Wi-Fi log buffer\nDONE"), {}, 0}};
    auto run = make();
    // The page's picker may show Automatic after a relaunch; the stored mode wins.
    run->setDetails({WiFiRoam::Mode::automatic, QStringLiteral("Lobby"), {}, {}, {}, {}});
    // Reads the first snapshot back for the "At start" line, as for a test begun before this
    // object was made.
    run->readBefore();
    QCoro::waitFor(run->stop());

    ASSERT_EQ(runner.adminCalls().size(), 1);
    const FakeCommandRunner::Call call = runner.adminCalls()[0];
    EXPECT_TRUE(
        call.command.startsWith(QStringLiteral("/bin/zsh -c ") + Shell::quote(WiFiRoam::collectScript)));
    EXPECT_TRUE(call.command.endsWith(QStringLiteral(" zsh 'o'\\''brien' '") + folder +
                                      QStringLiteral("' '35' 2>&1")));
    EXPECT_FALSE(call.runId.isEmpty()) << "the collection is named so that a cancel can stop it alone";

    const QString output = run->output();
    // The heading takes the stored mode Off, not the Automatic set above.
    EXPECT_TRUE(
        output.startsWith(QStringLiteral("Saved ") + runName +
                          QStringLiteral(".\n\n===== Wi-Fi roam test: Wi-Fi 6E mode Off =====\nMac: MacBook "
                                         "Pro (Mac15,3)\nmacOS: 15.3.1 (24D70)\n")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\nLocation / walking path: Lobby\n")));
    // This snapshot has its names blanked out by the system, and the text passes them on as they
    // stand. 5g44/80 gives the band, the channel and the width.
    EXPECT_TRUE(output.contains(
        QStringLiteral("\nAt end: <redacted>, AP <redacted>, 5 GHz channel 5g44/80, 80 MHz, -71 dBm\n")));
    EXPECT_TRUE(output.endsWith(QStringLiteral("\nSTEP: Saving the Wi-Fi log buffer\nDONE")));
    // The notes are added after the date line that the start script wrote; that line must survive.
    const QString notes = read(folder + QStringLiteral("/test-notes.txt"));
    EXPECT_TRUE(notes.startsWith(QStringLiteral("Sun Jan  4 07:05:30 CET 2026\n\n===== Wi-Fi roam test")));
    // The folder alone is cleared. Mode and start keep their old values, so an empty folder is
    // what marks the end of a test.
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(Defaults::wifiRoamActiveMode.value(*defaults), QStringLiteral("Off"));
    EXPECT_EQ(Defaults::wifiRoamActiveStart.value(*defaults), double(startTime.toMSecsSinceEpoch()) / 1000.0);
    EXPECT_FALSE(run->collecting());
}

// Where wdutil could not run (this system has none) the snapshots hold the shell's words, or
// are missing: the notes say the details could not be read, never "not connected".
TEST_F(WiFiRoamRunTest, SnapshotsThatCouldNotBeReadAreSaidSoInTheNotes) {
    const QString folder = activeRun();
    // The shell's "zsh:12:" in front is left out of the notes, and the reason behind it is kept.
    write(folder + QStringLiteral("/wdutil-before.txt"), "zsh:12: command not found: wdutil\n");
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/wdutil-after.txt")));
    runner.adminResults = {{QStringLiteral("DONE"), {}, 0}};
    auto run = make();
    run->readBefore();
    QCoro::waitFor(run->stop());
    const QString output = run->output();
    EXPECT_TRUE(output.contains(
        QStringLiteral("\nAt start: the Wi-Fi details could not be read: command not found: wdutil\n")))
        << output.toStdString();
    // The wording stops at the colon, since the system's own reason for the missing file follows.
    EXPECT_TRUE(output.contains(
        QStringLiteral("\nAt end: the Wi-Fi details could not be read: wdutil-after.txt couldn't be read: ")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("not connected")));
}

TEST_F(WiFiRoamRunTest, ProgressLinesAreStampedFromTheCollectionsStart) {
    activeRun();
    QString seen;
    // The collection fails without output, so the final message takes the place of the progress
    // log; the progress has to be caught while it is on show.
    runner.adminHandler = [&](const FakeCommandRunner::Call&) { return ShellResult{QString(), {}, 1}; };
    runner.adminChunks = {QStringLiteral("STEP: Saving the Wi-Fi log buffer\n")};
    auto run = make();
    QObject::connect(run.get(), &WiFiRoamRun::changed, [&] {
        // Two spaces stand between the time stamp and the step, which tells a progress line from
        // the raw "STEP: Saving".
        if (run->output().contains(QStringLiteral("  Saving")))
            seen = run->output();
    });
    QCoro::waitFor(run->stop());
    EXPECT_EQ(seen, QStringLiteral("Collecting ") + runName +
                        QStringLiteral("…\n0:00  Saving the Wi-Fi log buffer"));

    // Minutes are not split into hours: 3725000 ms are 3725 s, or 62 minutes and 5 seconds. Parts
    // of a second are dropped, so 700 ms is still 0:00, and a negative time counts as zero.
    for (const auto& [ms, text] :
         {std::pair{700, "0:00"}, {61000, "1:01"}, {3725000, "62:05"}, {-5000, "0:00"}})
        EXPECT_EQ(WiFiRoamRun::stamp(ms), QString::fromUtf8(text)) << ms;
}

TEST_F(WiFiRoamRunTest, AFailedCollectionOrUnwritableNotesAreReported) {
    const QString folder = activeRun();
    // There is no DONE in the output and the status is 15, so the run isn't taken as collected.
    // Output and error text are both shown, one below the other.
    runner.adminResults = {
        {QStringLiteral("STEP: Saving the Wi-Fi log buffer"), QStringLiteral("Killed"), 15}};
    auto run = make();
    QCoro::waitFor(run->stop());
    EXPECT_EQ(run->output(),
              QStringLiteral("Collection was cancelled or failed. The test is still running; click "
                             "Stop and Collect again.\nSTEP: Saving the Wi-Fi log buffer\nKilled"));
    EXPECT_EQ(stored(), folder) << "the test stays active";

    // With the notes file gone the collection still counts as saved and the test ends, but the
    // notes go into the log alone. The file must not be created anew.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/test-notes.txt")));
    runner.adminResults = {{QStringLiteral("DONE"), {}, 0}};
    // The same object stops a second time: a failed collection leaves it ready for another try.
    QCoro::waitFor(run->stop());
    EXPECT_TRUE(run->output().startsWith(QStringLiteral("Saved ")));
    EXPECT_TRUE(
        run->output().endsWith(QStringLiteral("DONE\n\nThe notes couldn't be added to test-notes.txt, so "
                                              "they are only in this log. Save it with the run.")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/test-notes.txt")));
    EXPECT_EQ(stored(), QString());
}

// Notes that don't all fit leave the notes file as the start script wrote it, not cut
// after part of them.
TEST_F(WiFiRoamRunTest, NotesThatDontFitLeaveTheNotesFileWhole) {
    const QString folder = activeRun();
    const QString before = read(folder + QStringLiteral("/test-notes.txt"));
    runner.adminResults = {{QStringLiteral("DONE"), {}, 0}};
    auto run = make();
    WriteFault fault(WriteFault::Kind::fileSizeLimit);
    ASSERT_TRUE(fault.ready());
    // Leaves room for the old notes and 16 bytes more. An append would therefore get its first
    // bytes in and then fail, which is the half-written state that must be undone.
    fault.arm(before.size() + 16);
    QCoro::waitFor(run->stop());
    // The limit is lifted before the results are read and before the fixture cleans up.
    fault.disarm();
    EXPECT_TRUE(
        run->output().endsWith(QStringLiteral("The notes couldn't be added to test-notes.txt, so they "
                                              "are only in this log. Save it with the run.")))
        << run->output().toStdString();
    // Equal to the old text to the last character, so the 16 bytes that did fit are gone too.
    EXPECT_EQ(read(folder + QStringLiteral("/test-notes.txt")), before);
}

// The stored folder is handed to a script that runs as root, so stop checks its path first and
// clears whatever doesn't match a run folder directly inside the test root.
TEST_F(WiFiRoamRunTest, AStoredFolderThatIsNoRunFolderIsClearedBeforeAnyScript) {
    QDir().mkpath(root);
    QDir().mkpath(dir.filePath(QStringLiteral("target")));
    QFile::link(dir.filePath(QStringLiteral("target")), root + QStringLiteral("/20260104-0705-6E-Off"));
    const QString cases[] = {
        root + QStringLiteral("/20260104-0705-6E-Off"),       // a link
        dir.filePath(QStringLiteral("20260104-0705-6E-Off")), // not inside the test root
        root + QStringLiteral("/sub/20260104-0705-6E-Off"),   // not directly inside it
        root + QStringLiteral("/../WiFi6E-Test/x"),           // not of the run form
        root + QStringLiteral("/20260104-0705-6E-off"),       // mode spelt otherwise
        QStringLiteral("WiFi6E-Test/20260104-0705-6E-Off"),   // relative
        // Clean only once cleaned: root would be sent through the link L.
        root + QStringLiteral("/L/../20260104-0900-6E-Off"),
        root + QStringLiteral("/./20260104-0900-6E-Off"),
        root + QStringLiteral("//20260104-0900-6E-Off"),
        root + QStringLiteral("/20260104-0900-6E-Off/"),
    };
    // Makes the "/L/../" case bite: on disk, L/.. is the parent of the link's target and not the
    // test root, though the text looks as if it led back there.
    QFile::link(dir.filePath(QStringLiteral("target")), root + QStringLiteral("/L"));
    for (const QString& folder : cases) {
        SCOPED_TRACE(folder.toStdString());
        Defaults::wifiRoamActiveFolder.set(folder, *defaults);
        runner.calls.clear();
        auto run = make();
        QCoro::waitFor(run->stop());
        // No command of either kind, user or admin, may have run.
        EXPECT_TRUE(runner.calls.isEmpty());
        // Cleared, so the next launch doesn't come upon the same path again.
        EXPECT_EQ(stored(), QString());
        EXPECT_EQ(run->output(),
                  QStringLiteral("The stored test folder “") + folder +
                      QStringLiteral("” isn't a run folder in ") + root +
                      QStringLiteral(", so the test was cleared and nothing was run. Start a new test."));
        EXPECT_FALSE(run->collecting());
    }

    // A run folder in place, but the Desktop above it is a link.
    const QString desktop = dir.filePath(QStringLiteral("Desktop"));
    // Seen through the link, the path has the right form and leads to a real folder, so the linked
    // Desktop is the one ground for refusing it.
    QDir().mkpath(dir.filePath(QStringLiteral("elsewhere/WiFi6E-Test/20260104-0705-6E-Automatic")));
    ASSERT_TRUE(QDir(desktop).removeRecursively());
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), desktop));
    Defaults::wifiRoamActiveFolder.set(root + QStringLiteral("/20260104-0705-6E-Automatic"), *defaults);
    runner.calls.clear();
    // The temporary run lives until the end of the full statement, by which time waitFor has seen
    // the coroutine through.
    QCoro::waitFor(make()->stop());
    EXPECT_TRUE(runner.calls.isEmpty());
    EXPECT_EQ(stored(), QString());
}

TEST_F(WiFiRoamRunTest, CancelDuringACollectionStopsOnlyThatRunThenTurnsLoggingOff) {
    const QString folder = activeRun();
    // Wraps the fake runner: while holding is set, a command's end is kept back until release
    // fires.
    HeldRunner held(runner);
    held.holding = true;
    // Two admin commands are expected: the collection, which ends as a stopped process would, and
    // the one that turns the logging off, which succeeds.
    runner.adminHandler = [](const FakeCommandRunner::Call& call) {
        return call.command.startsWith(QStringLiteral("/bin/zsh"))
                   ? ShellResult{QString(), QStringLiteral("Terminated"), 15}
                   : ShellResult{};
    };
    auto run = make(held);
    // The stopped collection winds up after the third pass.
    onPause = [&](int pass) {
        if (pass == 3)
            held.release.start(0);
    };
    auto stopping = run->stop();
    // Lets stop get as far as its held script; a cancel that came sooner would find no collection
    // to end.
    QCoreApplication::processEvents();
    ASSERT_TRUE(run->collecting());
    // Turned off before the cancel, so that its own command goes through while the collection is
    // still held.
    held.holding = false;
    QCoro::waitFor(run->cancel());
    // The interrupted stop has to end as well, without replacing the cancel's message or storing
    // the run again.
    QCoro::waitFor(std::move(stopping));

    ASSERT_EQ(runner.adminCalls().size(), 2);
    // The helper is asked to stop exactly the run id that the collection was started with, so
    // other admin work goes on.
    EXPECT_EQ(runner.cancelledRuns, QStringList{runner.adminCalls()[0].runId});
    EXPECT_EQ(runner.adminCalls()[1].command, QStringLiteral("wdutil log -wifi -eapol -dhcp -dns"));
    // Released at the third pass and noticed at once: cancel waits no longer than the collection
    // needs.
    EXPECT_EQ(pauses.size(), 3);
    EXPECT_EQ(pauses.first(), 200);
    EXPECT_EQ(run->output(), QStringLiteral("Test cancelled. Extra logging is off."));
    EXPECT_EQ(stored(), QString());
    EXPECT_FALSE(run->collecting());
    EXPECT_FALSE(run->cancelling());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "a cancelled run keeps its folder";
}

TEST_F(WiFiRoamRunTest, ACancelAfterTheCollectScriptEndedLeavesTheCollectedRunsReport) {
    activeRun();
    HeldRunner held(runner);
    // The collect script answers at once; the model read for the notes that follows is held.
    runner.adminHandler = [&](const FakeCommandRunner::Call&) {
        // Switched on from within the script's answer, so the hold catches the next command and
        // not the script itself.
        held.holding = true;
        return ShellResult{QStringLiteral("DONE"), {}, 0};
    };
    auto run = make(held);
    // The cancel arrives when there is no script left to stop, so it waits for the notes to be
    // finished. The first pass lets the held model read go.
    onPause = [&](int pass) {
        if (pass == 1)
            held.release.start(0);
    };
    auto stopping = run->stop();
    QCoreApplication::processEvents();
    ASSERT_TRUE(run->collecting());
    held.holding = false;
    QCoro::waitFor(run->cancel());
    QCoro::waitFor(std::move(stopping));

    // The data was already collected, so the report wins over "Test cancelled".
    EXPECT_TRUE(run->output().startsWith(QStringLiteral("Saved ") + runName + QStringLiteral(".\n")))
        << run->output().toStdString();
    EXPECT_TRUE(runner.cancelledRuns.isEmpty());
    EXPECT_EQ(runner.adminCalls().size(), 1) << "the collect script's trap turned the logging off";
    EXPECT_EQ(stored(), QString());
    EXPECT_FALSE(run->cancelling());
}

TEST_F(WiFiRoamRunTest, CancelOutcomes) {
    const QString folder = activeRun();
    // No collection: straight to turning the logging off, which may fail.
    runner.adminResults = {{QString(), QStringLiteral("wdutil: not permitted"), 1}};
    auto run = make();
    QCoro::waitFor(run->cancel());
    EXPECT_TRUE(runner.cancelledRuns.isEmpty());
    EXPECT_EQ(run->output(), QStringLiteral("Couldn't turn the extra logging off:\nwdutil: not permitted"));
    // The folder stays stored, so that the cancel can be tried again while the logging may still
    // be on.
    EXPECT_EQ(stored(), folder);

    // The helper doesn't stop the collection: the logging is left alone and the test stays.
    HeldRunner held(runner);
    held.holding = true;
    // The helper now answers that it could not stop the run.
    runner.cancelAnswer = false;
    runner.calls.clear();
    auto second = make(held);
    auto stopping = second->stop();
    QCoreApplication::processEvents();
    held.holding = false;
    QCoro::waitFor(second->cancel());
    EXPECT_EQ(second->output(),
              QStringLiteral("Couldn't stop the collection. Quit and reopen Tessellon, then click "
                             "Cancel Test again."));
    // The one call is the collection itself; no command to turn the logging off was sent while it
    // may still be running.
    EXPECT_EQ(runner.adminCalls().size(), 1);
    // Must be false again, or the second cancel below could not begin.
    EXPECT_FALSE(second->cancelling());
    EXPECT_EQ(stored(), folder);

    // A collection that never winds up: after fifty passes the logging goes off anyway.
    runner.cancelAnswer = true;
    runner.adminResults = {{}};
    QCoro::waitFor(second->cancel());
    // The two earlier cancels added no pause: the first had nothing to wait for, and the second
    // gave up as soon as the helper refused. All fifty belong to this one.
    EXPECT_EQ(pauses.size(), 50);
    EXPECT_EQ(second->output(), QStringLiteral("Test cancelled. Extra logging is off."));
    EXPECT_EQ(stored(), QString());
    // Let go at the very end, so the stop coroutine finishes while the objects it uses still
    // exist.
    held.release.start(0);
    QCoro::waitFor(std::move(stopping));
}

// Only a zip that went to the Desktop itself is said to be there.
TEST_F(WiFiRoamRunTest, TheZipIsSaidToBeOnTheDesktopWhenItIs) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Changed before make is called, so that the run's folder really has the system's Desktop as
    // its parent.
    root = desktop + QStringLiteral("/WiFi6E-Test");
    QDir().mkpath(root);
    runner.userResults.insert(QStringLiteral("/usr/bin/ditto"), {});
    auto run = make();
    QCoro::waitFor(run->zip());
    // Uses today's date, not the fixture's clock, because the zip's name carries the real day.
    const QString zip = WiFiRoamRun::zipName(QStringLiteral("Front Desk Mac"), QDate::currentDate());
    EXPECT_EQ(run->status(), QStringLiteral("Saved ") + zip + QStringLiteral(" to the Desktop"));
    // This folder lies outside the temporary one, so the fixture won't remove it.
    QDir(root).removeRecursively();
}

TEST_F(WiFiRoamRunTest, RunsAreFoldersInNameOrderAndTheZipGoesToTheDesktop) {
    // Made out of order on purpose, so that the sorting has work to do.
    for (const char* name : {"20260105-0900-6E-Automatic", "20260104-1800-6E-Off", ".hidden"})
        QDir().mkpath(root + u'/' + QString::fromUtf8(name));
    write(root + QStringLiteral("/notes.txt"), "x");
    QDir().mkpath(dir.filePath(QStringLiteral("other")));
    QFile::link(dir.filePath(QStringLiteral("other")), root + QStringLiteral("/20260101-0000-6E-Off"));
    auto run = make();
    run->refreshRuns();
    QStringList names;
    for (const QUrl& url : run->runs())
        names << QFileInfo(url.toLocalFile()).fileName();
    // The plain file and the link are left out, though the link's name has the form of a run and
    // would sort early. A hidden folder is listed.
    EXPECT_EQ(names, (QStringList{".hidden", "20260104-1800-6E-Off", "20260105-0900-6E-Automatic"}));

    const QString zip = WiFiRoamRun::zipName(QStringLiteral("Front Desk Mac"), QDate::currentDate());
    runner.userResults.insert(QStringLiteral("/usr/bin/ditto"), {});
    QCoro::waitFor(run->zip());
    const FakeCommandRunner::Call call = runner.userCalls().last();
    // The zip goes next to the root folder, not into it, so it can't end up inside the next zip.
    // --keepParent keeps the folder's own name in the archive.
    EXPECT_EQ(call.args, (QStringList{"-c", "-k", "--sequesterRsrc", "--keepParent", root,
                                      dir.filePath(QStringLiteral("Desktop/")) + zip}));
    EXPECT_EQ(run->status(),
              QStringLiteral("Saved ") + zip + QStringLiteral(" to ") + dir.filePath("Desktop"));
    EXPECT_EQ(revealed, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("Desktop/")) + zip)}));

    // Without a stored result the fake answers "not found", which then becomes the reason in the
    // status.
    runner.userResults.remove(QStringLiteral("/usr/bin/ditto"));
    QCoro::waitFor(run->zip());
    EXPECT_EQ(run->status(), QStringLiteral("Couldn't zip: not found"));

    const QDate day(2026, 1, 4);
    // Spaces, slashes and colons become dashes. A name that leaves nothing usable, empty or "..",
    // gives way to "Mac".
    for (const auto& [computer, name] :
         {std::pair{"Front Desk Mac", "WiFi6E-Test-Front-Desk-Mac-2026-01-04.zip"},
          {"a/b:c", "WiFi6E-Test-a-b-c-2026-01-04.zip"},
          {"", "WiFi6E-Test-Mac-2026-01-04.zip"},
          {"..", "WiFi6E-Test-Mac-2026-01-04.zip"}})
        EXPECT_EQ(WiFiRoamRun::zipName(QString::fromUtf8(computer), day), QString::fromUtf8(name))
            << computer;
}

TEST(WiFiRoamRunTimes, CollectMinutesAndTheElapsedLine) {
    const QDateTime end(QDate(2026, 1, 4), QTime(8, 0), Qt::UTC);
    const double at = double(end.toMSecsSinceEpoch()) / 1000.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The walk in seconds is rounded up to whole minutes, ten are added, and 30 is the least: 1200
    // s gives 20 + 10 = 30, 1201 s gives 21 + 10 = 31, and 300 s would give 15 and is raised to
    // 30. A start in the future counts as no walk.
    for (const auto& [walk, minutes] :
         {std::pair{300.0, 30}, {1200.0, 30}, {1201.0, 31}, {1500.0, 35}, {-600.0, 30}})
        EXPECT_EQ(WiFiRoamRun::collectMinutes(at - walk, end), minutes) << walk;
    // A start no run could have written falls back to the floor.
    for (double start : {nan, std::numeric_limits<double>::infinity(), 0.0, -1e300, 1e300})
        EXPECT_EQ(WiFiRoamRun::collectMinutes(start, end), 30) << start;

    // Follows the same form as stamp, but from seconds: 0.4 rounds down to 0:00 and a start in the
    // future shows 0:00.
    for (const auto& [elapsed, text] :
         {std::pair{0.4, "0:00"}, {75.0, "1:15"}, {3725.0, "62:05"}, {-30.0, "0:00"}})
        EXPECT_EQ(WiFiRoamRun::elapsedText(at - elapsed, QStringLiteral("Automatic"), end),
                  QStringLiteral("Test running (6E Automatic): ") + QString::fromUtf8(text))
            << elapsed;
    // 725 seconds are 12 times 60 and 5 more.
    EXPECT_EQ(WiFiRoamRun::elapsedText(at - 725, QStringLiteral("Off"), end),
              QStringLiteral("Test running (6E Off): 12:05"));
    EXPECT_EQ(WiFiRoamRun::elapsedText(nan, QStringLiteral("Off"), end),
              QStringLiteral("Test running (6E Off): 0:00"));
}

TEST_F(WiFiRoamRunTest, ModelAndVersionTexts) {
    auto run = make();
    EXPECT_EQ(QCoro::waitFor(run->macModel()), QStringLiteral("MacBook Pro (Mac15,3)"));
    // The build number comes from sw_vers with its line end trimmed; the version comes from the
    // sources.
    EXPECT_EQ(QCoro::waitFor(run->macOS()), QStringLiteral("15.3.1 (24D70)"));

    WiFiRoamRun::Sources s = sources();
    s.osVersion = [] { return QVersionNumber(15, 4, 0); };
    WiFiRoamRun other(runner, *defaults, s);
    // A last part of zero is dropped, so 15.4.0 reads 15.4, while 15.3.1 above keeps all three.
    EXPECT_EQ(QCoro::waitFor(other.macOS()), QStringLiteral("15.4 (24D70)"));
    runner.userResults.insert(
        QStringLiteral("/usr/sbin/system_profiler"),
        {QStringLiteral("Hardware:\n      Model Name:\n      Model Identifier: Mac15,3\n"), {}, 0});
    // An empty Model Name stays empty; the search for its value must not run on into the next
    // line.
    EXPECT_EQ(QCoro::waitFor(other.macModel()), QStringLiteral(" (Mac15,3)"));
    runner.userResults.clear();
    // With no answer from the tool both parts are empty and the fixed space and brackets remain.
    EXPECT_EQ(QCoro::waitFor(other.macModel()), QStringLiteral(" ()"));
}

} // namespace
