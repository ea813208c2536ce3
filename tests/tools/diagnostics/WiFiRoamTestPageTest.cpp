/*
 * Drives a real WiFiRoamTestPage by mouse and keyboard and checks what it shows, with faked
 * commands, a settable clock and a temporary folder in place of the real ones. The fixture hands
 * these to the page through makePage(), so a test prepares run folders, stored defaults and runner
 * replies first and builds the page afterwards. Widgets are looked up by object name, which makes
 * those names part of what is tested. Work begun by a click finishes asynchronously, so tests wait
 * on the page's state or on a widget before checking results.
 */
#include "tools/diagnostics/pages/WiFiRoamTestPage.h"

#include "DiagnosticsFixtures.h"
#include "look/ConfirmButton.h"
#include "look/SegmentedPicker.h"
#include "model/Clock.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"
#include "toolkit/OutputBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Agrees to the minute with the 20260104-0705 run folders that the tests create.
const QDateTime startTime(QDate(2026, 1, 4), QTime(7, 5, 30));

class WiFiRoamTestPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("Desktop/WiFi6E-Test"));
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.plist")));
        tools.runner = &runner;
        tools.defaults = defaults.get();
        now = startTime;
        // The clock reads now at each call, so a test moves time by assigning to it, even after
        // the page is built.
        Clock::setSource([this] { return now; });
    }
    // The source captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { Clock::setSource({}); }

    // Copies root and reads tools at the time of the call, so changes a test makes to either must
    // come before it.
    std::unique_ptr<WiFiRoamTestPage> makePage() {
        WiFiRoamRun::Sources s;
        s.root = root;
        s.userName = [] { return QStringLiteral("alex"); };
        s.reveal = [this](const QList<QUrl>& files) { revealed = files; };
        auto page = std::make_unique<WiFiRoamTestPage>(
            tools.context(QStringLiteral("wifiRoamTest"), QStringLiteral("Wi-Fi Debug Test")), s);
        // The clicks aim at the centre of a widget's rectangle, so the page needs a size, a show
        // and one round of events to be laid out first.
        page->resize(1000, 1200);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    QString makeRun(const char* name) {
        const QString folder = root + u'/' + QString::fromUtf8(name);
        QDir().mkpath(folder);
        return folder;
    }
    // Gives null when no descendant has both this name and type T, so a wrong type looks the same
    // as a missing widget.
    template <typename T = QWidget> static T* find(const QWidget* page, const QString& name) {
        return page->findChild<T*>(name);
    }
    // Asks whether the widget is hidden relative to the page, not whether it is on screen. A name
    // that doesn't exist counts as not shown, so an EXPECT_FALSE on this also passes for a
    // misspelt name.
    static bool shown(const QWidget* page, const QString& name) {
        const QWidget* w = find(page, name);
        return w && w->isVisibleTo(page);
    }
    static void click(QWidget* widget) {
        // A fatal assertion leaves only this helper: the test is marked failed but carries on
        // after the click.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Declared first so that it is destroyed last, after the defaults whose file lies inside it.
    QTemporaryDir dir;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    QDateTime now;
    FakeCommandRunner runner;
    // Holds plain pointers to runner and defaults, which are declared earlier and so outlive it.
    TestToolContext tools;
    QList<QUrl> revealed;
};

TEST_F(WiFiRoamTestPageTest, IdlePageFillsTheDetailsAndReportsAFailedStart) {
    auto page = makePage();
    for (const char* label : {"Location / walking path", "Observed symptom", "Source AP (if known)",
                              "Destination AP (if known)", "Wireless team contact"})
        EXPECT_NE(find<QLineEdit>(page.get(), QStringLiteral("wifiroam.field.") + QString::fromUtf8(label)),
                  nullptr)
            << label;
    auto* symptom = find<QLineEdit>(page.get(), QStringLiteral("wifiroam.field.Observed symptom"));
    EXPECT_EQ(symptom->placeholderText(), QStringLiteral("Calls drop near the stairwell"));
    EXPECT_EQ(symptom->minimumWidth(), 240);
    EXPECT_EQ(symptom->maximumWidth(), 420);
    QTest::keyClicks(symptom, QStringLiteral("Drops"));
    EXPECT_EQ(page->run().details().symptom, QStringLiteral("Drops"));
    // Segment 1 is Off and segment 0 is Automatic.
    click(find<SegmentedPicker>(page.get(), QStringLiteral("wifiroam.mode"))->segment(1));
    EXPECT_EQ(page->run().details().mode, WiFiRoam::Mode::off);

    // The root folder hasn't been created yet, so there are no runs, nothing to zip and nothing to
    // show.
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.noRuns")));
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.modeWarning")));
    EXPECT_FALSE(find(page.get(), QStringLiteral("wifiroam.zip"))->isEnabled());
    EXPECT_FALSE(find(page.get(), QStringLiteral("wifiroam.showInFinder"))->isEnabled());
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.output")));
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.status")));
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.cancel")));

    // On this machine the helper is not turned on.
    runner.adminFallback = {QString(), QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    // The refused admin call comes back through the event loop, and its error text is put after
    // the page's own first line. Start must stay on offer so that the user can try again.
    click(find(page.get(), QStringLiteral("wifiroam.start")));
    EXPECT_TRUE(PageTestKit::waitUntil([&] { return shown(page.get(), QStringLiteral("wifiroam.output")); }));
    EXPECT_EQ(find<OutputBox>(page.get(), QStringLiteral("wifiroam.output"))->text(),
              QStringLiteral("Couldn't start the test:\nCancelled: the admin helper isn't turned on."));
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.start")));
}

// A running test lives in three stored defaults (folder, start and mode), and a page built later
// must pick it up from them without any command being run.
TEST_F(WiFiRoamTestPageTest, AStoredTestIsTakenUpByANewPage) {
    const QString folder = makeRun("20260104-0705-6E-Off");
    QFile before(folder + QStringLiteral("/wdutil-before.txt"));
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write(diagnosticsFixture("wdutil-info.txt").toUtf8());
    // Closing flushes the text to disk before the page reads it for the "At start" line.
    before.close();
    Defaults::wifiRoamActiveFolder.set(folder, *defaults);
    // The start is stored as seconds since the epoch with a fraction, hence the division of the
    // milliseconds by 1000.0.
    Defaults::wifiRoamActiveStart.set(double(startTime.toMSecsSinceEpoch()) / 1000.0, *defaults);
    Defaults::wifiRoamActiveMode.set(QStringLiteral("Off"), *defaults);
    // 725 seconds are 12 × 60 + 5, shown as 12:05.
    now = startTime.addSecs(725);
    auto page = makePage();

    EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.elapsed"))->text(),
              QStringLiteral("Test running (6E Off): 12:05"));
    // The picker sets the mode of the next test, while the label above takes the running test's
    // mode from the defaults. The two may differ, and the picker is locked until the test ends.
    auto* mode = find<SegmentedPicker>(page.get(), QStringLiteral("wifiroam.mode"));
    EXPECT_EQ(mode->current(), 0) << "a new page's picker shows Automatic";
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_TRUE(find(page.get(), QStringLiteral("wifiroam.field.Observed symptom"))->isEnabled());
    EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.atStart"))->text(),
              QStringLiteral(
                  "At start: Corp : Guest, AP 0c:11:22:33:44:55, 6 GHz channel 6g37/160, 160 MHz, -61 dBm"));
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.start")));
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.collect")));
    // Zipping waits until no test is running, but the folder can be opened at any point once it
    // exists.
    EXPECT_FALSE(find(page.get(), QStringLiteral("wifiroam.zip"))->isEnabled());
    EXPECT_TRUE(find(page.get(), QStringLiteral("wifiroam.showInFinder"))->isEnabled());
    // 3725 seconds are 62 × 60 + 5: minutes run on past 59 instead of turning into hours. Calling
    // tick() directly spares the test a real wait.
    now = startTime.addSecs(3725);
    page->tick();
    EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.elapsed"))->text(),
              QStringLiteral("Test running (6E Off): 62:05"));

    // Cancel Test needs its second click.
    auto* cancel = find<ConfirmButton>(page.get(), QStringLiteral("wifiroam.cancel"));
    click(cancel);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cancel->isArmed());
    EXPECT_TRUE(runner.calls.isEmpty());
    click(cancel);
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !page->run().isActive(); }));
    // The second click sends a single admin command, the one that turns the extra logging off
    // again.
    ASSERT_EQ(runner.adminCalls().size(), 1);
    EXPECT_EQ(runner.adminCalls()[0].command, QStringLiteral("wdutil log -wifi -eapol -dhcp -dns"));
    EXPECT_EQ(find<OutputBox>(page.get(), QStringLiteral("wifiroam.output"))->text(),
              QStringLiteral("Test cancelled. Extra logging is off."));
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.start")));
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_TRUE(find(page.get(), QStringLiteral("wifiroam.zip"))->isEnabled());
}

TEST_F(WiFiRoamTestPageTest, StartThenCollectWhileCancelStaysUsable) {
    // Declared before the page, so it outlives the page that uses it.
    HeldRunner held(runner);
    tools.runner = &held;
    makeRun("20260103-0900-6E-Automatic");
    // Plays the admin side: the start command is known by its echo of STARTED and also creates the
    // run folder, while any other command answers DONE. No wdutil-before.txt is written, which is
    // why the "At start" line stays hidden.
    runner.adminHandler = [this](const FakeCommandRunner::Call& call) {
        if (call.command.contains(QStringLiteral("echo \"STARTED\""))) {
            makeRun("20260104-0705-6E-Off");
            return ShellResult{QStringLiteral("STARTED"), {}, 0};
        }
        return ShellResult{QStringLiteral("DONE"), {}, 0};
    };
    auto page = makePage();
    click(find<SegmentedPicker>(page.get(), QStringLiteral("wifiroam.mode"))->segment(1));
    click(find(page.get(), QStringLiteral("wifiroam.start")));
    ASSERT_TRUE(
        PageTestKit::waitUntil([&] { return shown(page.get(), QStringLiteral("wifiroam.collect")); }));
    EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.elapsed"))->text(),
              QStringLiteral("Test running (6E Off): 0:00"));
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.atStart"))) << "no SSID was read at the start";
    // The earlier Automatic run and the Off run just started make two, one of each mode, so no
    // warning is due.
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("wifiroam.run")).size(), 2);
    EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.modeWarning")));
    EXPECT_FALSE(find(page.get(), QStringLiteral("wifiroam.zip"))->isEnabled());

    // Must be set before the click, so that the collect is caught midway and the page can be
    // examined in its collecting state.
    held.holding = true;
    auto* collect = find<QAbstractButton>(page.get(), QStringLiteral("wifiroam.collect"));
    click(collect);
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return page->run().collecting(); }));
    held.holding = false;
    EXPECT_EQ(collect->text(), QStringLiteral("Collecting…"));
    EXPECT_FALSE(collect->isEnabled());
    auto* cancel = find<ConfirmButton>(page.get(), QStringLiteral("wifiroam.cancel"));
    EXPECT_TRUE(cancel->isEnabled());
    click(cancel);
    EXPECT_TRUE(cancel->isArmed());
    EXPECT_TRUE(runner.cancelledRuns.isEmpty()) << "the first click only arms it";
    EXPECT_EQ(find<OutputBox>(page.get(), QStringLiteral("wifiroam.output"))->text(),
              QStringLiteral("Collecting 20260104-0705-6E-Off…"));

    // Lets the held command finish. The armed but unconfirmed cancel must not stop the collect
    // from being saved.
    held.release.start(0);
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !page->run().collecting(); }));
    EXPECT_TRUE(find<OutputBox>(page.get(), QStringLiteral("wifiroam.output"))
                    ->text()
                    .startsWith(QStringLiteral("Saved 20260104-0705-6E-Off.\n")));
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.start")));
    EXPECT_TRUE(find(page.get(), QStringLiteral("wifiroam.zip"))->isEnabled());
}

TEST_F(WiFiRoamTestPageTest, TheModeWarningWantsOneRunOfEachMode) {
    struct Case {
        QStringList runs;
        bool warned;
    };
    // The third case has a lowercase "off": it is still listed as a run but doesn't count as the
    // Off mode, so the warning stays.
    const Case cases[] = {
        {{"20260104-0705-6E-Automatic"}, true},
        {{"20260104-0705-6E-Off"}, true},
        {{"20260104-0705-6E-Automatic", "20260104-0715-6E-off"}, true},
        {{"20260104-0705-6E-Automatic", "20260104-0715-6E-Off"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs.join(u' ').toStdString());
        // Clears the previous case's folders, which would otherwise add to the run count and the
        // modes found.
        QDir(root).removeRecursively();
        for (const QString& run : c.runs)
            makeRun(run.toUtf8().constData());
        auto page = makePage();
        EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("wifiroam.run")).size(), c.runs.size());
        EXPECT_EQ(shown(page.get(), QStringLiteral("wifiroam.modeWarning")), c.warned);
        EXPECT_FALSE(shown(page.get(), QStringLiteral("wifiroam.noRuns")));
    }
    // The last case's two runs are still on disk, so both buttons are enabled for this new page.
    auto page = makePage();
    click(find(page.get(), QStringLiteral("wifiroam.showInFinder")));
    // The root folder itself is revealed, not the separate runs.
    EXPECT_EQ(revealed, (QList<QUrl>{QUrl::fromLocalFile(root)}));
    click(find(page.get(), QStringLiteral("wifiroam.zip")));
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return page->run().status().has_value(); }));
    EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.status")));
    EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.status"))->text(),
              QStringLiteral("Couldn't zip: not found"));
}

// The texts that say where the runs and the zip go name the folder the page really uses:
// the Desktop where there is one, else the home folder (many Linux homes have no Desktop).
TEST_F(WiFiRoamTestPageTest, TheTextsNameTheFolderTheRunsReallyGoTo) {
    root.clear(); // the page's own choice
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString home = QDir::homePath();
    struct Case {
        bool desktop;
        QString runs;
        QString zip;
    };
    // The Desktop case has to come first: it creates the folder if need be, and the second case
    // can then move it away.
    for (const Case& c :
         {Case{true, QStringLiteral("WiFi6E-Test on the Desktop"), QStringLiteral("the Desktop")},
          Case{false, home + QStringLiteral("/WiFi6E-Test"), home}}) {
        SCOPED_TRACE(c.desktop);
        if (!c.desktop) {
            // Moved aside rather than deleted, so its contents come back with it.
            ASSERT_TRUE(QDir().rename(desktop, desktop + QStringLiteral(".away")));
        } else {
            ASSERT_TRUE(QDir().mkpath(desktop));
        }
        auto page = makePage();
        if (!c.desktop) {
            // Put back before the checks. The page must still name the home folder afterwards,
            // because it settled on its root while it was being built.
            ASSERT_TRUE(QDir().rename(desktop + QStringLiteral(".away"), desktop));
        }
        EXPECT_EQ(page->run().rootPath(), (c.desktop ? desktop : home) + QStringLiteral("/WiFi6E-Test"));
        EXPECT_TRUE(shown(page.get(), QStringLiteral("wifiroam.noRuns")));
        EXPECT_EQ(find<QLabel>(page.get(), QStringLiteral("wifiroam.noRuns"))->text(),
                  QStringLiteral("No runs yet. Each run is saved in ") + c.runs + u'.');
        // The zip is placed beside the WiFi6E-Test folder, in its parent, so the tooltip names the
        // Desktop or the home path.
        EXPECT_EQ(find(page.get(), QStringLiteral("wifiroam.zip"))->toolTip(),
                  QStringLiteral("Zips the WiFi6E-Test folder, both runs and all their logs, to ") + c.zip +
                      u'.');
    }
}

} // namespace
