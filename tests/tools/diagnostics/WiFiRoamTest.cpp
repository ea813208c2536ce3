#include "tools/diagnostics/WiFiRoam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

WiFiRoam::Info info(const QString& ssid, const QString& bssid, const QString& channel,
                    const QString& rssi = {}) {
    WiFiRoam::Info i;
    i.ssid = ssid;
    i.bssid = bssid;
    i.channel = channel;
    i.rssi = rssi;
    return i;
}

} // namespace

TEST(WiFiRoam, ModesRoundTripExactly) {
    EXPECT_EQ(WiFiRoam::allModes(), QList<WiFiRoam::Mode>({WiFiRoam::Mode::automatic, WiFiRoam::Mode::off}));
    EXPECT_EQ(WiFiRoam::modeFromRawValue("Automatic"), WiFiRoam::Mode::automatic);
    EXPECT_EQ(WiFiRoam::modeFromRawValue("Off"), WiFiRoam::Mode::off);
    EXPECT_EQ(WiFiRoam::modeFromRawValue("off"), std::nullopt);
}

TEST(WiFiRoam, BandAndWidthFromChannel) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2g6/20", "2.4 GHz", "20 MHz"},
        {"5g149/80", "5 GHz", "80 MHz"},
        {"6g37/160/x", "6 GHz", "160 MHz"},
        {"5G149/80", "", "80 MHz"},
        {"5", "", ""},
        {"149", "", ""},
        {"5g149", "5 GHz", ""},
        {"", "", ""},
        {"7g1/20", "", "20 MHz"},
    };
    for (const auto& [channel, band, width] : cases) {
        const WiFiRoam::Info i = info("", "", channel);
        EXPECT_EQ(i.band(), band) << channel;
        EXPECT_EQ(i.width(), width) << channel;
    }
}

TEST(WiFiRoam, Summary) {
    EXPECT_EQ(WiFiRoam::Info().summary(), "not connected");
    EXPECT_EQ(info("Office", "a:b", "5g149/80", "-61 dBm").summary(),
              "Office, AP a:b, 5 GHz channel 5g149/80, 80 MHz, -61 dBm");
    EXPECT_EQ(info("Office", "a:b", "149", "-61 dBm").summary(), "Office, AP a:b,  channel 149, , -61 dBm");
    EXPECT_TRUE(info("", "a:b", "").summary().startsWith(", AP a:b"));
}

TEST(WiFiRoam, ParsesRecordedWdutilInfoWithinTheWiFiSection) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/diagnostics/wdutil-info.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const WiFiRoam::Info parsed = WiFiRoam::parseInfo(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(parsed.ssid, "Corp : Guest") << "everything after the first separator";
    EXPECT_EQ(parsed.mac, "12:34:56:78:9a:bc");
    EXPECT_EQ(parsed.hardwareMAC, "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(parsed.bssid, "0c:11:22:33:44:55");
    EXPECT_EQ(parsed.rssi, "-61 dBm");
    EXPECT_EQ(parsed.channel, "6g37/160");
    EXPECT_EQ(parsed.phyMode, "11ax") << "a tab-indented line with \": \"";

    EXPECT_EQ(WiFiRoam::parseInfo(""), WiFiRoam::Info());
    EXPECT_EQ(WiFiRoam::parseInfo("SSID : Early\nBLUETOOTH\nWIFI\nSSID: Corp\nMAC Address : 11:22\n").ssid,
              "Corp");
    const WiFiRoam::Info noHardware = WiFiRoam::parseInfo("WIFI\nMAC Address : 11:22\n");
    EXPECT_EQ(noHardware.mac, "11:22");
    EXPECT_EQ(noHardware.hardwareMAC, "");
}

TEST(WiFiRoam, StepsComeOnlyFromMarkerLines) {
    EXPECT_EQ(WiFiRoam::steps("STEP: A\nnoise\nSTEP: B\n"), QStringList({"A", "B"}));
    EXPECT_EQ(WiFiRoam::steps(" STEP: indented\nSTEP:missing blank"), QStringList());
    EXPECT_EQ(WiFiRoam::steps("STEP: "), QStringList({""}));
    EXPECT_EQ(WiFiRoam::steps("STEP:  two blanks "), QStringList({" two blanks "}));
}

TEST(WiFiRoam, RunFolderNameIsLocalStartTimeAndMode) {
    const QDateTime start(QDate(2025, 1, 4), QTime(19, 5), Qt::LocalTime);
    EXPECT_EQ(WiFiRoam::runFolderName(start, WiFiRoam::Mode::off), "20250104-1905-6E-Off");
    const QDateTime morning(QDate(2025, 1, 4), QTime(7, 5), Qt::LocalTime);
    EXPECT_EQ(WiFiRoam::runFolderName(morning, WiFiRoam::Mode::automatic), "20250104-0705-6E-Automatic");
}

TEST(WiFiRoam, NotesBlockOfARunWithSnapshots) {
    WiFiRoam::Details details;
    details.mode = WiFiRoam::Mode::off;
    details.path = " Hall B ";
    details.symptom = " \t ";
    details.destinationAP = "AP-7";
    WiFiRoam::Info before = info("Corp", "0c:11", "6g37/160", "-55 dBm");
    before.mac = "12:34";
    before.hardwareMAC = "aa:bb";
    WiFiRoam::Info after = info("Corp", "0c:22", "6g5/80", "-70 dBm");
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime start(QDate(2025, 3, 1), QTime(9, 0, 5), utc);
    const QDateTime end(QDate(2025, 3, 1), QTime(9, 20, 0), utc);

    const QString text =
        WiFiRoam::notes(details, "MacBookPro18,3", "15.3 (24D60)", start, end, utc, before, after);
    EXPECT_EQ(text, "\n"
                    "===== Wi-Fi roam test: Wi-Fi 6E mode Off =====\n"
                    "Mac: MacBookPro18,3\n"
                    "macOS: 15.3 (24D60)\n"
                    "Start: 2025-03-01 09:00:05\n"
                    "End: 2025-03-01 09:20:00\n"
                    "Timezone: UTC (" +
                        utc.abbreviation(start) +
                        ")\n"
                        "Location / walking path:  Hall B \n"
                        "Observed symptom: not recorded\n"
                        "SSID: Corp\n"
                        "Client Wi-Fi MAC: 12:34 (hardware aa:bb)\n"
                        "Source AP: BSSID 0c:11 (from the Mac at the start)\n"
                        "Destination AP: AP-7\n"
                        "Operational 6 GHz channel width: 160 MHz\n"
                        "At start: Corp, AP 0c:11, 6 GHz channel 6g37/160, 160 MHz, -55 dBm\n"
                        "At end: Corp, AP 0c:22, 6 GHz channel 6g5/80, 80 MHz, -70 dBm\n"
                        "Wireless team contact: not recorded\n");
}

TEST(WiFiRoam, NotesFallBackWhenTheMacReportedNothing) {
    WiFiRoam::Info after = info("Late", "", "5g36/40");
    after.mac = "12:34";
    WiFiRoam::Info same;
    same.mac = "99:99";
    same.hardwareMAC = "99:99";
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime at(QDate(2025, 3, 1), QTime(9, 0), utc);

    const QString none = WiFiRoam::notes({}, "", "", at, at, utc, WiFiRoam::Info(), after);
    EXPECT_TRUE(none.contains("\nSSID: Late\n"));
    EXPECT_TRUE(none.contains("\nClient Wi-Fi MAC: 12:34\n"));
    EXPECT_TRUE(none.contains("\nSource AP: unknown\nDestination AP: unknown\n"));
    EXPECT_TRUE(
        none.contains("\nOperational 6 GHz channel width: not on 6 GHz at the start or end of the walk\n"));
    EXPECT_TRUE(none.contains("\nAt start: not connected\n"));

    const QString sameMac = WiFiRoam::notes({}, "", "", at, at, utc, same, WiFiRoam::Info());
    EXPECT_TRUE(sameMac.contains("\nClient Wi-Fi MAC: 99:99\n"));
}

TEST(WiFiRoam, ScriptsCarryTheMarkersTheRunControlWaitsFor) {
    EXPECT_TRUE(WiFiRoam::startScript.startsWith("#!/bin/zsh\n"));
    EXPECT_TRUE(WiFiRoam::startScript.endsWith("echo \"STARTED\"\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.startsWith("#!/bin/zsh\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.endsWith("echo \"DONE\"\n"));
    // Root copies only regular root-owned files with one link out of the shared folders.
    EXPECT_EQ(WiFiRoam::collectScript.count("-type f -user root -links 1 "), 2);
    EXPECT_FALSE(WiFiRoam::collectScript.contains("\ncp "));
    EXPECT_TRUE(WiFiRoam::root().toLocalFile().endsWith("/Desktop/WiFi6E-Test/"));

    const QString zsh = QStandardPaths::findExecutable("zsh");
    if (zsh.isEmpty())
        GTEST_SKIP() << "zsh is not installed here";
    for (const QString& script : {WiFiRoam::startScript, WiFiRoam::collectScript}) {
        QProcess check;
        check.start(zsh, {"-n", "-c", script});
        ASSERT_TRUE(check.waitForFinished(10000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
}

// The scripts themselves under zsh, with the macOS commands and chown replaced by stand-ins
// that record their arguments.
class WiFiRoamScripts : public ::testing::Test {
protected:
    void SetUp() override {
        zsh = QStandardPaths::findExecutable("zsh");
        if (zsh.isEmpty())
            GTEST_SKIP() << "zsh is not installed here";
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("bin"));
        root = dir.filePath("Desktop/WiFi6E-Test");
        folder = root + "/20260104-0705-6E-Off";
        calls = dir.filePath("calls");
        // wdutil diagnose stands in for a command that is still running when the helper
        // stops the script with a terminate signal.
        stub("wdutil", "echo \"wdutil $*\" >> \"$CALLS\"\n"
                       "[ \"$1\" = info ] && echo 'WIFI'\n"
                       "[ \"$1\" = diagnose ] && [ -n \"$STOP_AT_DIAGNOSE\" ] && kill -TERM $PPID\n"
                       "exit 0\n");
        stub("sw_vers", "echo 'ProductVersion: 15.4'\n");
        stub("chown", "echo \"chown $*\" >> \"$CALLS\"\n");
    }
    void stub(const QString& name, const QByteArray& body) {
        QFile file(dir.filePath("bin/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    struct Result {
        int status;
        QString out;
    };
    Result run(const QString& script, const QStringList& args, const QStringList& extraEnvironment = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.filePath("bin") + ":/usr/bin:/bin");
        env.insert("CALLS", calls);
        for (const QString& pair : extraEnvironment)
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(zsh, QStringList{"-c", script, "zsh"} + args);
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }
    QStringList recorded() const {
        QFile file(calls);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The paths chown was given, one per call of the stand-in.
    QStringList chowned() const {
        QStringList paths;
        for (const QString& call : recorded())
            if (call.startsWith("chown -h alex:staff "))
                paths += call.mid(20).split(u' ', Qt::SkipEmptyParts);
        paths.sort();
        return paths;
    }

    QString zsh;
    QTemporaryDir dir;
    QString root;
    QString folder;
    QString calls;
};

TEST_F(WiFiRoamScripts, StartMakesTheRunAndGivesBackOnlyWhatHasNoOtherName) {
    QDir().mkpath(root);
    QFile secret(dir.filePath("secret"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    ASSERT_TRUE(QFile::link(dir.filePath("secret"), root + "/soft"));
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("secret")).constData(),
                     QFile::encodeName(root + "/hard").constData()),
              0);

    const Result started = run(WiFiRoam::startScript, {"alex", folder});
    EXPECT_EQ(started.status, 0) << started.out.toStdString();
    EXPECT_TRUE(started.out.endsWith("STARTED\n"));
    EXPECT_TRUE(QFileInfo(folder + "/wdutil-before.txt").isFile());
    EXPECT_TRUE(recorded().contains("wdutil log +wifi +eapol +dhcp +dns"));
    // Neither the symbolic link nor the second name of a file outside is handed over.
    EXPECT_EQ(chowned(),
              (QStringList{root, folder, folder + "/test-notes.txt", folder + "/wdutil-before.txt"}));

    // A second start in the same minute finds the folder and touches nothing.
    QFile::remove(calls);
    const Result again = run(WiFiRoam::startScript, {"alex", folder});
    EXPECT_EQ(again.status, 1);
    EXPECT_FALSE(again.out.contains("STARTED"));
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(WiFiRoamScripts, BothScriptsRefuseALinkedFolder) {
    QDir().mkpath(dir.filePath("Desktop"));
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), root));
    const Result start = run(WiFiRoam::startScript, {"alex", folder});
    EXPECT_EQ(start.status, 1);
    EXPECT_FALSE(start.out.contains("STARTED"));
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());

    QFile::remove(root);
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), folder));
    const Result collect = run(WiFiRoam::collectScript, {"alex", folder, "30"});
    EXPECT_EQ(collect.status, 1);
    EXPECT_FALSE(collect.out.contains("DONE"));
    EXPECT_TRUE(recorded().isEmpty()) << "nothing ran, not even the exit trap";
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());
}

TEST_F(WiFiRoamScripts, ATerminatedCollectionStillTurnsTheLoggingOffAndGivesTheFolderBack) {
    ASSERT_EQ(run(WiFiRoam::startScript, {"alex", folder}).status, 0);
    QFile::remove(calls);
    const Result collect = run(WiFiRoam::collectScript, {"alex", folder, "30"}, {"STOP_AT_DIAGNOSE=1"});
    EXPECT_EQ(collect.status, 143);
    EXPECT_FALSE(collect.out.contains("DONE"));
    EXPECT_TRUE(collect.out.contains("STEP: Running Wireless Diagnostics (a few minutes)"));
    EXPECT_FALSE(collect.out.contains("STEP: Collecting"));
    const QStringList seen = recorded();
    EXPECT_EQ(seen.filter("wdutil log -wifi -eapol -dhcp -dns").size(), 1);
    EXPECT_TRUE(chowned().contains(folder + "/wdutil-after.txt"));
}
