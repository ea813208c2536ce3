#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// What the Wi-Fi debug test's run control and page share: where runs are kept, the
// details typed for a run, the Wi-Fi snapshot `wdutil info` prints, the notes of a
// finished run and the two root scripts.
namespace WiFiRoam {

enum class Mode { automatic, off };

QList<Mode> allModes();
QString rawValue(Mode mode);
// Exactly "Automatic" or "Off".
std::optional<Mode> modeFromRawValue(const QString& raw);

struct Details {
    Mode mode = Mode::automatic;
    QString path;
    QString symptom;
    QString sourceAP;
    QString destinationAP;
    QString wirelessContact;
};

struct Info {
    QString ssid;
    QString mac;
    QString hardwareMAC;
    QString bssid;
    QString rssi;
    QString channel; // "5g149/80"
    QString phyMode;
    // Why the snapshot could not be read (no Wi-Fi section: wdutil did not run, or the file
    // is missing); empty for a snapshot that was read, connected or not.
    QString unread;

    QString band() const;  // "2.4 GHz", "5 GHz", "6 GHz" or empty
    QString width() const; // "80 MHz" or empty
    // "not connected" without SSID and BSSID; "the Wi-Fi details could not be read: <why>"
    // for a snapshot that was not read.
    QString summary() const;

    friend bool operator==(const Info&, const Info&) = default;
};

// The Desktop's "WiFi6E-Test" folder (home's Desktop when none is known); creates nothing.
QUrl root();

Info parseInfo(const QString& text);
// Progress texts of the "STEP: " lines in one chunk of script output.
QStringList steps(const QString& chunk);
// "20250104-0705-6E-Off", in the user's time zone.
QString runFolderName(const QDateTime& start, Mode mode);
QString notes(const Details& details, const QString& model, const QString& os, const QDateTime& start,
              const QDateTime& end, const QTimeZone& timeZone, const Info& before, const Info& after);

// $1 the user's short name, $2 the run folder; prints "STARTED" once the folder exists.
extern const QString startScript;
// $1, $2 as above, $3 minutes of system log; prints "STEP: …" lines, then "DONE".
extern const QString collectScript;

} // namespace WiFiRoam
