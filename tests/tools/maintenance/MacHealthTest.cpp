/*
 * Tests the Mac health readings at three levels: the functions that turn system_profiler and
 * sw_vers output into labelled rows and notes, a MacHealth run, and the page that shows both. The
 * row and note tests pass text or results straight in, so no command runs. The page tests go
 * through a fixture whose fake runner supplies the answers and whose held runner delays them,
 * which lets a test look at the page in the middle of a read. Two tests touch the real system: one
 * runs the actual commands where sw_vers is absent, the other measures the startup volume.
 */
#include "MaintenanceTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/maintenance/MacHealth.h"
#include "tools/maintenance/pages/MacHealthPage.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>

using PageTestKit::waitUntil;

namespace {

const MacHealth::DiskUsage disk{200'000'000'000, 500'000'000'000};

QStringList labels(const QList<MacHealth::Row>& rows) {
    QStringList result;
    for (const auto& row : rows)
        result << row.first;
    return result;
}

// Returns the first row with this label. The "<missing>" result keeps an absent row distinct from
// one that is present but reads "n/a", a difference the disk checks rely on.
QString value(const QList<MacHealth::Row>& rows, const QString& label) {
    for (const auto& row : rows)
        if (row.first == label)
            return row.second;
    return QStringLiteral("<missing>");
}

// Splices raw JSON text into the power array, so the argument may hold several elements separated
// by commas, as the last battery case does. It must be valid JSON in that position, or the whole
// document stops parsing.
QString withBattery(const QString& batteryElement) {
    return QStringLiteral(R"({"SPHardwareDataType":[{"chip_type":"Apple M2"}],"SPPowerDataType":[)") +
           batteryElement + QStringLiteral("]}");
}

TEST(MacHealthRows, AppleSiliconLaptopFromTheProfilerOutput) {
    // The uptime is 3 days, 5 hours and 59 seconds; the leftover seconds must not show in the "3
    // days 5 hours" expected below. The trailing newlines mimic command output and must be trimmed
    // before the version and build are joined.
    const auto rows =
        MacHealth::rowsFrom(maintenanceFixture("system_profiler-hardware-power.json"), "14.6.1\n", "23G93\n",
                            "Alex's MacBook Pro", 3 * 86400 + 5 * 3600 + 59, disk);
    // Compares the order as well as the names, so moving a row breaks this test.
    EXPECT_EQ(labels(rows), (QStringList{"Computer name", "Model", "Chip", "Memory", "Serial number",
                                         "Activation Lock", "macOS", "Uptime", "Disk", "Battery"}));
    EXPECT_EQ(value(rows, "Model"), "MacBook Pro (MacBookPro18,3)");
    EXPECT_EQ(value(rows, "Chip"), "Apple M1 Pro");
    EXPECT_EQ(value(rows, "Memory"), "16 GB");
    EXPECT_EQ(value(rows, "Serial number"), "C02F1234Q6L4");
    EXPECT_EQ(value(rows, "Activation Lock"), "disabled");
    EXPECT_EQ(value(rows, "macOS"), "14.6.1 (23G93)");
    EXPECT_EQ(value(rows, "Uptime"), "3 days 5 hours");
    // The expected text is built with byteCount itself, so this checks the wording and which
    // figure goes where, not how sizes are formatted.
    EXPECT_EQ(value(rows, "Disk"),
              MacHealth::byteCount(disk.free) + " available of " + MacHealth::byteCount(disk.total));
    EXPECT_EQ(value(rows, "Battery"), "Good, 91% max capacity, 214 cycles, 83% charged");
}

TEST(MacHealthRows, IntelDesktopNamesItsProcessorAndHasNoBattery) {
    // Passing nullopt for the disk drops its row altogether, whereas a Mac without a battery keeps
    // its row and reads "None".
    const auto rows =
        MacHealth::rowsFrom(maintenanceFixture("system_profiler-hardware-power-intel-desktop.json"), "13.7\n",
                            "22H123\n", "Lab Mini", 0, std::nullopt);
    EXPECT_EQ(value(rows, "Chip"), "6-Core Intel Core i7, 3.2 GHz");
    EXPECT_EQ(value(rows, "Activation Lock"), "enabled");
    EXPECT_EQ(value(rows, "Battery"), "None");
    // No disk measurement: nine rows, no "Disk".
    EXPECT_EQ(rows.size(), 9);
    EXPECT_EQ(value(rows, "Disk"), "<missing>");
}

TEST(MacHealthRows, UnreadableProfilerOutputStillGivesEveryRow) {
    // Three ways to be unreadable: no output, valid JSON whose top level is an array instead of an
    // object, and text that is not JSON.
    for (const QString& out :
         {QString(), QStringLiteral("[1,2]"), QStringLiteral("system_profiler: not found")}) {
        const auto rows = MacHealth::rowsFrom(out, {}, {}, {}, 86399, disk);
        EXPECT_EQ(rows.size(), 10) << out.toStdString();
        EXPECT_EQ(value(rows, "Computer name"), "n/a");
        EXPECT_EQ(value(rows, "Model"), "n/a");
        for (const char* label : {"Chip", "Memory", "Serial number", "Activation Lock"})
            EXPECT_EQ(value(rows, label), "n/a") << label;
        EXPECT_EQ(value(rows, "macOS"), "n/a");
        // 86399 seconds is one short of a day, so hours are cut off rather than rounded: 86399 /
        // 3600 gives 23. The uptime doesn't depend on the profiler and survives its bad output.
        EXPECT_EQ(value(rows, "Uptime"), "0 days 23 hours");
        EXPECT_EQ(value(rows, "Battery"), "None");
    }
    // A model name without its identifier keeps the name.
    const auto nameOnly = MacHealth::rowsFrom(
        QStringLiteral(R"({"SPHardwareDataType":[{"machine_name":"Mac mini"}]})"), {}, {}, {}, 0, disk);
    EXPECT_EQ(value(nameOnly, "Model"), "Mac mini (n/a)");
}

TEST(MacHealthRows, AVersionSwVersDidNotGiveReadsNotAvailable) {
    // Each half is trimmed and then judged empty on its own. One missing half becomes "n/a" beside
    // the other, but two missing halves collapse to a single "n/a", not "n/a (n/a)".
    const struct {
        QString product, build, expected;
    } cases[] = {
        {"14.6.1\n", "23G93\n", "14.6.1 (23G93)"},
        {{}, {}, "n/a"},
        {" \n", "\n", "n/a"},
        {"14.6.1\n", {}, "14.6.1 (n/a)"},
        {{}, "23G93", "n/a (23G93)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(MacHealth::rowsFrom({}, c.product, c.build, {}, 0, std::nullopt), "macOS"),
                  c.expected)
            << c.product.toStdString() << '|' << c.build.toStdString();
}

// On a system without the commands, the "n/a" rows come with the reason: which command
// could not run, and what it leaves unknown.
TEST(MacHealthRead, WithTheRealRunnerAndNoSwVersTheSystemReadsNotAvailableAndSaysWhy) {
    // The notes expected below quote the error for a missing executable, so the test only makes
    // sense where sw_vers doesn't exist.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/sw_vers")))
        GTEST_SKIP() << "this system has sw_vers";
    MacHealth health(CommandRunner::shell());
    health.run();
    // Waiting for rows as well as for the end of the run keeps the wait from passing before
    // anything has been read.
    ASSERT_TRUE(waitUntil([&] { return !health.rows().isEmpty() && !health.running(); }));
    EXPECT_EQ(value(health.rows(), "macOS"), "n/a");
    // Both sw_vers runs fail here, for the version and for the build, yet they share one note.
    EXPECT_EQ(
        health.notes(),
        (QStringList{"system_profiler couldn't run here (“/usr/sbin/system_profiler”: No such file or "
                     "directory), so the model, chip, memory, serial number, Activation Lock and battery "
                     "are not known.",
                     "sw_vers couldn't run here (“/usr/bin/sw_vers”: No such file or directory), so the "
                     "macOS version is not known."}));
    // The report carries the notes after its rows, set off by a blank line.
    EXPECT_TRUE(health.text().endsWith("\n\n" + health.notes().join('\n')));
}

TEST(MacHealthRead, ANoteForEachCommandThatGaveNoAnswer) {
    // The fields are standard output, error output and exit code, in that order.
    const ShellResult ok{"14.6\n", {}, 0};
    const ShellResult failed{{}, "system_profiler: timed out\n", 1};
    const struct {
        const char* name;
        ShellResult profiler, product, build;
        QStringList notes;
    } cases[] = {
        {"all answered", ok, ok, ok, {}},
        {"the profiler failed",
         failed,
         ok,
         ok,
         {"system_profiler failed (system_profiler: timed out), so the model, chip, memory, serial number, "
          "Activation Lock and battery are not known."}},
        {"only the build run failed",
         ok,
         ok,
         ShellResult::notStarted("/usr/bin/sw_vers", "Permission denied"),
         {"sw_vers couldn't run here (“/usr/bin/sw_vers”: Permission denied), so the macOS version is not "
          "known."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacHealth::notesFrom(c.profiler, c.product, c.build), c.notes) << c.name;
}

TEST(MacHealthRows, BatteryVariants) {
    // What decides between "None" and a battery is a health entry that is a JSON object: the
    // string "Good" gives "None", while an empty object counts as a battery with unknown details.
    // A cycle count that isn't a number reads as 0, and a charge of 55.5 is left out because it
    // isn't whole. The last case puts another element first, so the battery has to be found by
    // name and not by position.
    const struct {
        QString element;
        QString expected;
    } cases[] = {
        {R"({"_name":"sppower_information"})", "None"},
        {R"({"_name":"spbattery_information","sppower_battery_health_info":"Good"})", "None"},
        {R"({"_name":"spbattery_information","sppower_battery_health_info":{}})",
         "n/a, ? max capacity, 0 cycles"},
        {R"({"_name":"spbattery_information","sppower_battery_health_info":{"sppower_battery_health":"Service Recommended","sppower_battery_health_maximum_capacity":"78%","sppower_battery_cycle_count":"many"},"sppower_battery_charge_info":{"sppower_battery_state_of_charge":55.5}})",
         "Service Recommended, 78% max capacity, 0 cycles"},
        {R"({"_name":"other"},{"_name":"spbattery_information","sppower_battery_health_info":{"sppower_battery_cycle_count":3},"sppower_battery_charge_info":{"sppower_battery_state_of_charge":100}})",
         "n/a, ? max capacity, 3 cycles, 100% charged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(MacHealth::rowsFrom(withBattery(c.element), {}, {}, "m", 0, std::nullopt), "Battery"),
                  c.expected)
            << c.element.toStdString();
}

TEST(MacHealthRows, UptimeAndActivationLockWording) {
    EXPECT_EQ(MacHealth::uptimeText(86399), "0 days 23 hours");
    EXPECT_EQ(MacHealth::uptimeText(86400), "1 days 0 hours");
    // 25 * 3600 is 90000 seconds: one day of 86400 leaves 3600, which is one hour. The unit words
    // stay the same for 1.
    EXPECT_EQ(MacHealth::uptimeText(25 * 3600), "1 days 1 hours");
    const auto rows = MacHealth::rowsFrom(R"({"SPHardwareDataType":[{"activation_lock_status":"unknown"}]})",
                                          {}, {}, "m", 0, std::nullopt);
    EXPECT_EQ(value(rows, "Activation Lock"), "unknown");
}

// Gives each test a page whose commands, computer name, uptime and disk figures are all fixed.
// Tests steer it by changing the handler, the profiler text or the holding flag.
class MacHealthPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Captures the fixture and not a copy of the text, so a test that assigns to profiler
        // changes what the next read receives.
        runner.userHandler = [this](const QString& path, const QStringList& args) {
            if (path == "/usr/sbin/system_profiler")
                return ShellResult{profiler, {}, 0};
            // sw_vers runs twice per read, and only the argument tells the version query from the
            // build query.
            if (path == "/usr/bin/sw_vers")
                return ShellResult{args == QStringList{"-productVersion"} ? "14.6.1\n" : "23G93\n", {}, 0};
            return ShellResult{{}, "not found", -1};
        };
    }
    std::unique_ptr<MacHealthPage> makePage() {
        // The uptime of 90000 seconds is what the page later shows as "1 days 1 hours".
        auto health = std::make_shared<MacHealth>(
            held, MacHealth::Sources{[] { return QStringLiteral("Alex's Mac"); },
                                     [] { return qint64(90000); }, [] { return std::optional(disk); }});
        return std::make_unique<MacHealthPage>(
            PageTestKit::context(QStringLiteral("macHealth"), QStringLiteral("Mac Health"), held), health);
    }

    QString profiler = maintenanceFixture("system_profiler-hardware-power.json");
    FakeCommandRunner runner;
    // Must stay declared after runner: members are built in order, and this one is built from
    // runner.
    HeldRunner held{runner};
};

} // namespace

TEST_F(MacHealthPageTest, ShowingAnEmptyPageReadsOnceAndShowsTheTableAndReport) {
    held.holding = true;
    auto page = makePage();
    auto* button = page->findChild<LookButton*>("macHealth.read");
    auto* report = page->findChild<OutputBox*>("macHealth.report");
    // The page isn't shown yet, so plain isVisible would be false for everything in it;
    // isVisibleTo asks whether the table would appear along with the page.
    EXPECT_FALSE(page->findChild<QWidget*>("macHealth.table")->isVisibleTo(page.get()));
    page->show();
    // All three commands are under way before any has answered.
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 3; }));
    EXPECT_EQ(button->text(), "Reading…");
    EXPECT_FALSE(button->isEnabled());
    // Clicking a disabled button does nothing, so the count of commands stays at three.
    button->click();
    EXPECT_EQ(runner.calls.size(), 3);
    // The spy has to be in place before the answers are let go, or the signal could come too early
    // to be counted.
    QSignalSpy measured(&page->health(), &MacHealth::diskMeasured);
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page->health().running(); }));
    EXPECT_EQ(button->text(), "Read This Mac");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(page->findChild<QWidget*>("macHealth.table")->isVisibleTo(page.get()));
    EXPECT_EQ(page->findChild<QLabel*>("macHealth.value.Chip")->text(), "Apple M1 Pro");
    EXPECT_EQ(page->findChild<QLabel*>("macHealth.value.Uptime")->text(), "1 days 1 hours");
    const QStringList lines = report->text().split('\n');
    // Ten rows and nothing else: every command answered, so no notes follow them.
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first(), "Computer name: Alex's Mac");
    EXPECT_FALSE(report->text().endsWith('\n'));
    ASSERT_EQ(measured.size(), 1);
    EXPECT_EQ(measured[0][0].toLongLong(), disk.free);

    // Shown again with rows: nothing is read until the button is clicked.
    held.holding = false;
    page->hide();
    page->show();
    // Lets any read queued by showing the page start, so that the unchanged count really means
    // none was made.
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.calls.size(), 3);
    button->click();
    // Three commands from the first read plus three from the click. The count alone isn't enough,
    // since commands are counted before their answers arrive.
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 6 && !page->health().running(); }));
}

TEST_F(MacHealthPageTest, ANewReadKeepsTheOldTableUntilItEnds) {
    auto page = makePage();
    page->show();
    ASSERT_TRUE(waitUntil([&] { return !page->health().rows().isEmpty() && !page->health().running(); }));
    profiler = QStringLiteral("garbage");
    held.holding = true;
    page->read();
    // All commands of the second read are out but unanswered, the moment at which the old chip
    // must still be on display.
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 6; }));
    EXPECT_EQ(page->findChild<QLabel*>("macHealth.value.Chip")->text(), "Apple M1 Pro");
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page->health().running(); }));
    EXPECT_EQ(page->findChild<QLabel*>("macHealth.value.Chip")->text(), "n/a");
    // The profiler exited with 0, so it counts as having answered: unreadable output turns the
    // rows to "n/a" without producing a note.
    EXPECT_FALSE(page->findChild<QLabel*>("macHealth.notes")->isVisibleTo(page.get()));
}

TEST_F(MacHealthPageTest, ThePageSaysWhichCommandGaveNoAnswer) {
    // Replaces the handler from SetUp before the page exists, so even the first read finds no
    // command that can start.
    runner.userHandler = [](const QString& path, const QStringList&) {
        return ShellResult::notStarted(path, QStringLiteral("No such file or directory"));
    };
    auto page = makePage();
    page->show();
    ASSERT_TRUE(waitUntil([&] { return !page->health().rows().isEmpty() && !page->health().running(); }));
    auto* notes = page->findChild<QLabel*>("macHealth.notes");
    EXPECT_TRUE(notes->isVisibleTo(page.get()));
    EXPECT_TRUE(notes->text().startsWith("system_profiler couldn't run here (“/usr/sbin/system_profiler”: "))
        << notes->text().toStdString();
    // The leading newline checks that each command's note begins on its own line.
    EXPECT_TRUE(notes->text().contains("\nsw_vers couldn't run here ("));
    EXPECT_TRUE(page->findChild<OutputBox*>("macHealth.report")->text().endsWith(notes->text()));
}

TEST(MacHealthDisk, TheStartupVolumeHasASize) {
    // Measures the real volume, so only relations that hold on any machine are checked, not exact
    // sizes.
    const auto usage = MacHealth::diskUsage();
    ASSERT_TRUE(usage.has_value());
    EXPECT_GT(usage->total, 0);
    EXPECT_LE(usage->free, usage->total);
}
