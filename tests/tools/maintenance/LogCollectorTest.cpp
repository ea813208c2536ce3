#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include "tools/maintenance/LogCollectionScript.h"
#include "tools/maintenance/LogCollector.h"
#include "tools/maintenance/LogCollectorPage.h"
#include "widgets/LookButton.h"
#include "widgets/OutputBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using PageTestKit::waitUntil;

namespace {

TEST(LogCollectorText, ZipPathIsTheLastZipLine) {
    const struct {
        QString out;
        std::optional<QString> path;
    } cases[] = {
        {"STEP: Zipping\nZIP=/Users/a/Desktop/x.zip\n", QStringLiteral("/Users/a/Desktop/x.zip")},
        {"ZIP=/a.zip\r\nchown: warning\n", QStringLiteral("/a.zip")},
        {"ZIP=/first.zip\nZIP=/second.zip\n", QStringLiteral("/second.zip")},
        {"STEP: Zipping\nZIP_FAILED\n", std::nullopt},
        {"STEP: Zipping\n", std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogCollector::zipPath(c.out), c.path) << c.out.toStdString();
    EXPECT_EQ(LogCollector::elapsedText(125), "2:05");
    EXPECT_EQ(LogCollector::elapsedText(75 * 60), "75:00");
    EXPECT_EQ(LogCollector::elapsedText(0), "0:00");
}

TEST(LogCollectorText, AgentsFoundByAnyOfTheirPaths) {
    const QStringList present{"/usr/local/jamf/bin/jamf", "/opt/jc"};
    const auto found = VendorLogs::detected([&](const QString& p) { return present.contains(p); });
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "Jamf Pro");
    EXPECT_EQ(found[1].name, "JumpCloud");
    EXPECT_TRUE(VendorLogs::detected([](const QString&) { return false; }).isEmpty());
    EXPECT_EQ(VendorLogs::vendors().size(), 6);
}

// The command line as /bin/sh parses it: the script arrives whole as zsh's -c text and
// every argument as one word, quotes and spaces included.
TEST(LogCollectorCommand, TheShellHandsTheScriptAndArgumentsOverUnchanged) {
    QTemporaryDir dir;
    const QString fake = dir.filePath("zsh");
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QString line = LogCollector::commandLine("o'brien smith", "/Users/o'brien smith/Desktop",
                                             "20261231-061500", true, 24);
    ASSERT_TRUE(line.startsWith("/bin/zsh -c '"));
    ASSERT_TRUE(line.endsWith(" 2>&1"));
    line.replace(0, 8, fake);
    QProcess sh;
    sh.start("/bin/sh", {"-c", line});
    ASSERT_TRUE(sh.waitForFinished(10000));
    QList<QByteArray> words = sh.readAllStandardOutput().split('\0');
    words.removeLast();
    ASSERT_EQ(words.size(), 8);
    EXPECT_EQ(words[0], "-c");
    EXPECT_EQ(QString::fromUtf8(words[1]), LogCollectionScript::text());
    EXPECT_EQ(words[2], "zsh");
    EXPECT_EQ(words[3], "o'brien smith");
    EXPECT_EQ(words[4], "/Users/o'brien smith/Desktop");
    EXPECT_EQ(words[5], "20261231-061500");
    EXPECT_EQ(words[6], "1");
    EXPECT_EQ(words[7], "24");
}

TEST(LogCollectorScript, ParsesAsZshAndKeepsItsProtocol) {
    const QString& script = LogCollectionScript::text();
    EXPECT_TRUE(script.startsWith("#!/bin/zsh\n"));
    for (const char* needle :
         {"umask 077", "mktemp -d", "STEP: $1", "print -r -- \"ZIP=$ZIP\"", "ZIP_FAILED",
          "[[ -e \"$ZIP\" || -L \"$ZIP\" ]]", "Reading the last ${HOURS} hours of unified logs",
          "/usr/bin/log show --last \"${HOURS}h\" --style compact --predicate"})
        EXPECT_TRUE(script.contains(QLatin1String(needle))) << needle;
    const QString zsh = QStandardPaths::findExecutable("zsh");
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh is not installed here";
    QProcess check;
    check.start(zsh, {"-n", "-c", script});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

class LogCollectorPageTest : public ::testing::Test {
protected:
    std::unique_ptr<LogCollectorPage> makePage(QStringList present = {}) {
        auto collector = std::make_shared<LogCollector>(
            held, LogCollector::Sources{[this] { return desktop; }, [] { return QStringLiteral("alex"); },
                                        [this] { return clock; },
                                        [present](const QString& p) { return present.contains(p); }});
        return std::make_unique<LogCollectorPage>(
            PageTestKit::context("logCollector", "Log Collector", &held), collector);
    }

    QTemporaryDir dir;
    std::optional<QString> desktop = dir.path();
    QDateTime clock = QDateTime(QDate(2026, 12, 31), QTime(6, 15, 0));
    FakeCommandRunner runner;
    HeldRunner held{runner};
};

TEST_F(LogCollectorPageTest, ACollectionRunsTheScriptAsRootAndReportsTheZip) {
    const QString zip = dir.filePath("Brisvale-Logs-mac-20261231-061500.zip");
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'z'));
    file.close();
    runner.adminResults = {{"STEP: Copying macOS log files\nSTEP: Zipping\nZIP=" + zip + "\n", {}, 0}};
    auto page = makePage({"/usr/local/bin/jamf"});
    EXPECT_EQ(page->findChildren<QLabel*>("logCollector.agent").size(), 1);
    EXPECT_EQ(page->findChild<QLabel*>("logCollector.noAgent"), nullptr);
    page->findChild<QComboBox*>("logCollector.hours")->setCurrentIndex(2);
    emit page->findChild<QComboBox*>("logCollector.hours")->activated(2);
    page->findChild<QCheckBox*>("logCollector.sysdiagnose")->setChecked(true);
    EXPECT_FALSE(page->findChild<QLabel*>("logCollector.sysdiagnoseNote")->isHidden());

    held.holding = true;
    page->findChild<LookButton*>("logCollector.collect")->click();
    ASSERT_TRUE(waitUntil([&] { return runner.adminCalls().size() == 1; }));
    EXPECT_EQ(page->findChild<LookButton*>("logCollector.collect")->text(), "Collecting…");
    EXPECT_FALSE(page->findChild<LookButton*>("logCollector.collect")->isEnabled());
    EXPECT_EQ(page->findChild<QLabel*>("logCollector.elapsed")->text().right(8), " elapsed");
    const QString command = runner.adminCalls()[0].command;
    EXPECT_TRUE(command.startsWith("/bin/zsh -c '#!/bin/zsh"));
    EXPECT_TRUE(command.endsWith(" zsh 'alex' '" + dir.path() + "' '20261231-061500' '1' '24' 2>&1"))
        << command.right(120).toStdString();
    clock = clock.addSecs(125);
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page->collector().running(); }));
    EXPECT_TRUE(page->collector().output().startsWith(
        "Saved Brisvale-Logs-mac-20261231-061500.zip (" +
        QLocale().formattedDataSize(2048, 2, QLocale::DataSizeSIFormat) +
        ") to your Desktop in 2m 5s.\n\nSTEP: Copying macOS log files\n"));
    EXPECT_FALSE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    EXPECT_EQ(page->findChild<OutputBox*>("logCollector.log")->text(), page->collector().output());
}

TEST_F(LogCollectorPageTest, FailuresSayCancelledOrFailed) {
    auto page = makePage();
    EXPECT_NE(page->findChild<QLabel*>("logCollector.noAgent"), nullptr);
    EXPECT_TRUE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    const struct {
        ShellResult result;
        QString shown;
    } cases[] = {
        {{{}, "Cancelled: the admin helper isn't turned on.", -128},
         "Cancelled or failed:\nCancelled: the admin helper isn't turned on."},
        {{"STEP: Zipping\nZIP_FAILED\n", {}, 1}, "Cancelled or failed:\nSTEP: Zipping\nZIP_FAILED\n"},
        {{"STEP: Zipping\n", {}, 0}, "Cancelled or failed:\nSTEP: Zipping\n"},
    };
    for (const auto& c : cases) {
        runner.adminResults = {c.result};
        await(page->collector().collect());
        EXPECT_EQ(page->collector().output(), c.shown);
        EXPECT_FALSE(page->collector().zip().has_value());
        EXPECT_TRUE(page->findChild<LookButton*>("logCollector.reveal")->isHidden());
    }
    // A zip that is gone by the time it is measured still counts, with "?" for its size.
    runner.adminResults = {{"ZIP=" + dir.filePath("gone.zip") + "\n", {}, 0}};
    await(page->collector().collect());
    EXPECT_TRUE(page->collector().output().startsWith("Saved gone.zip (?) to your Desktop in 0m 0s."));

    desktop.reset();
    runner.calls.clear();
    await(page->collector().collect());
    EXPECT_EQ(page->collector().output(), "Cancelled or failed:\nNo Desktop folder.");
    EXPECT_TRUE(runner.calls.isEmpty());
}

} // namespace
