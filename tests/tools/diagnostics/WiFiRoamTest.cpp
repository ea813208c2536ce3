#include "tools/diagnostics/WiFiRoam.h"

#include <QFile>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(WiFiRoam::startScript.contains("mkdir -p \"$DIR\" || exit 1\n"));
    EXPECT_TRUE(WiFiRoam::startScript.endsWith("echo \"STARTED\"\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.startsWith("#!/bin/zsh\n"));
    EXPECT_TRUE(WiFiRoam::collectScript.contains("trap 'wdutil log -wifi -eapol -dhcp -dns;"));
    EXPECT_TRUE(WiFiRoam::collectScript.endsWith("echo \"DONE\"\n"));
    EXPECT_TRUE(WiFiRoam::root().toLocalFile().endsWith("/Desktop/WiFi6E-Test/"));
}
