#include "tools/diagnostics/WiFiRoam.h"

#include "exec/Exporter.h"
#include "model/TextTrim.h"

#include <QDir>
#include <QRegularExpression>

namespace WiFiRoam {

namespace {

bool recorded(const QString& field) {
    return !trimmedSpacesAndTabs(field).isEmpty();
}

} // namespace

QList<Mode> allModes() {
    return {Mode::automatic, Mode::off};
}

QString rawValue(Mode mode) {
    return mode == Mode::automatic ? QStringLiteral("Automatic") : QStringLiteral("Off");
}

std::optional<Mode> modeFromRawValue(const QString& raw) {
    for (Mode mode : allModes())
        if (rawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

QString Info::band() const {
    if (channel.size() < 2 || channel.at(1) != u'g')
        return {};
    const QChar digit = channel.at(0);
    if (digit == u'2')
        return QStringLiteral("2.4 GHz");
    if (digit == u'5' || digit == u'6')
        return digit + QStringLiteral(" GHz");
    return {};
}

QString Info::width() const {
    const QStringList parts = channel.split(u'/', Qt::SkipEmptyParts);
    return parts.size() < 2 ? QString() : parts.at(1) + QStringLiteral(" MHz");
}

QString Info::summary() const {
    if (!unread.isEmpty())
        return QStringLiteral("the Wi-Fi details could not be read: ") + unread;
    if (ssid.isEmpty() && bssid.isEmpty())
        return QStringLiteral("not connected");
    return ssid + QStringLiteral(", AP ") + bssid + QStringLiteral(", ") + band() +
           QStringLiteral(" channel ") + channel + QStringLiteral(", ") + width() + QStringLiteral(", ") +
           rssi;
}

QUrl root() {
    const std::optional<QUrl> desktop = Exporter::desktop();
    const QString base = desktop ? desktop->toLocalFile() : QDir::homePath() + QStringLiteral("/Desktop");
    return QUrl::fromLocalFile(QDir(base).filePath(QStringLiteral("WiFi6E-Test")) + u'/');
}

Info parseInfo(const QString& text) {
    Info info;
    bool inWiFi = false;
    bool sawWiFi = false;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& rawLine : lines) {
        const QString line = trimmedSpacesAndTabs(rawLine);
        if (line == u"WIFI") {
            inWiFi = true;
            sawWiFi = true;
            continue;
        }
        if (!inWiFi)
            continue;
        if (line == u"BLUETOOTH")
            break;
        qsizetype at = line.indexOf(QStringLiteral(" : "));
        qsizetype separator = 3;
        if (at < 0) {
            at = line.indexOf(QStringLiteral(": "));
            separator = 2;
        }
        if (at < 0)
            continue;
        const QString key = trimmedSpacesAndTabs(line.left(at));
        const QString value = trimmedSpacesAndTabs(line.mid(at + separator));
        if (key == u"SSID") {
            info.ssid = value;
        } else if (key == u"BSSID") {
            info.bssid = value;
        } else if (key == u"RSSI") {
            info.rssi = value;
        } else if (key == u"Channel") {
            info.channel = value;
        } else if (key == u"PHY Mode") {
            info.phyMode = value;
        } else if (key == u"MAC Address") {
            const QStringList parts = value.split(QStringLiteral(" (hw="));
            info.mac = parts.at(0);
            if (parts.size() >= 2)
                info.hardwareMAC = parts.at(1).chopped(parts.at(1).isEmpty() ? 0 : 1);
        }
    }
    // Output without a Wi-Fi section is not wdutil's report: its last line says why
    // ("zsh:1: command not found: wdutil").
    if (!sawWiFi) {
        static const QRegularExpression shellPrefix(QStringLiteral("^zsh:\\d+: "));
        const QString last =
            lines.isEmpty() ? QString() : trimmedSpacesAndTabs(lines.last()).remove(shellPrefix);
        info.unread = last.isEmpty() ? QStringLiteral("the snapshot is empty") : last;
    }
    return info;
}

QStringList steps(const QString& chunk) {
    const QString marker = QStringLiteral("STEP: ");
    QStringList found;
    for (const QString& line : chunk.split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(marker))
            found.append(line.mid(marker.size()));
    return found;
}

QString runFolderName(const QDateTime& start, Mode mode) {
    return start.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")) + QStringLiteral("-6E-") +
           rawValue(mode);
}

QString notes(const Details& details, const QString& model, const QString& os, const QDateTime& start,
              const QDateTime& end, const QTimeZone& timeZone, const Info& before, const Info& after) {
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const auto orNotRecorded = [](const QString& field) {
        return recorded(field) ? field : QStringLiteral("not recorded");
    };

    QString mac = recorded(before.mac) ? before.mac : after.mac;
    if (!before.hardwareMAC.isEmpty() && before.hardwareMAC != before.mac)
        mac += QStringLiteral(" (hardware ") + before.hardwareMAC + u')';

    QString source = QStringLiteral("unknown");
    if (recorded(details.sourceAP))
        source = details.sourceAP;
    else if (!before.bssid.isEmpty())
        source = QStringLiteral("BSSID ") + before.bssid + QStringLiteral(" (from the Mac at the start)");
    QString destination = QStringLiteral("unknown");
    if (recorded(details.destinationAP))
        destination = details.destinationAP;
    else if (!after.bssid.isEmpty())
        destination = QStringLiteral("BSSID ") + after.bssid + QStringLiteral(" (from the Mac at the end)");

    QString width = QStringLiteral("not on 6 GHz at the start or end of the walk");
    if (before.band() == u"6 GHz")
        width = before.width();
    else if (after.band() == u"6 GHz")
        width = after.width();

    const QStringList lines{
        QStringLiteral("===== Wi-Fi roam test: Wi-Fi 6E mode ") + rawValue(details.mode) +
            QStringLiteral(" ====="),
        QStringLiteral("Mac: ") + model,
        QStringLiteral("macOS: ") + os,
        QStringLiteral("Start: ") + start.toTimeZone(timeZone).toString(pattern),
        QStringLiteral("End: ") + end.toTimeZone(timeZone).toString(pattern),
        QStringLiteral("Timezone: ") + QString::fromUtf8(timeZone.id()) + QStringLiteral(" (") +
            timeZone.abbreviation(start) + u')',
        QStringLiteral("Location / walking path: ") + orNotRecorded(details.path),
        QStringLiteral("Observed symptom: ") + orNotRecorded(details.symptom),
        QStringLiteral("SSID: ") + (recorded(before.ssid) ? before.ssid : after.ssid),
        QStringLiteral("Client Wi-Fi MAC: ") + mac,
        QStringLiteral("Source AP: ") + source,
        QStringLiteral("Destination AP: ") + destination,
        QStringLiteral("Operational 6 GHz channel width: ") + width,
        QStringLiteral("At start: ") + before.summary(),
        QStringLiteral("At end: ") + after.summary(),
        QStringLiteral("Wireless team contact: ") + orNotRecorded(details.wirelessContact),
    };
    QString block = QStringLiteral("\n");
    for (const QString& line : lines)
        block += line + u'\n';
    return block;
}

namespace {

// What both scripts share. The run folder lies in the user's home, which a process of the
// user can change while root works, so root never writes there: it refuses a run folder
// whose path is not plain or has a link anywhere in it, collects into a folder it makes
// itself (mktemp -d: root's, 0700, nobody else can rename it in the sticky /tmp), copies
// into that only regular root-owned files with one link, and hands over what it made
// with the user's rights: the user's side of a pipe creates the run folder and unpacks
// root's files into it, so a link the user planted leads only where the user could write
// anyway. Nothing in the user's tree ever changes owner.
const QString sharedSteps = QStringLiteral(
    R"SCRIPT(as_user() { ( USERNAME="$USER_NAME"; [[ $USERNAME == "$USER_NAME" ]] && (( EUID == UID )) || { echo "There is no user $USER_NAME to hand the run to."; exit 1; }; "$@" ) }
hand_over() { local names=("$STAGE"/*(DN:t)); (( $#names )) || return 0; tar -cf - -C "$STAGE" "${(@)names/#/./}" | as_user tar -xf - -C "$DIR" || { echo "Couldn't hand the collected files over to $DIR."; return 1; } }
if [[ $DIR != /?* || "$DIR/" == *//* || "$DIR/" == */./* || "$DIR/" == */../* ]]; then echo "The run folder $DIR is not a plain absolute path."; exit 1; fi
LINK=""; for PART in "${(@s:/:)DIR#/}"; do LINK+="/$PART"; if [[ -L $LINK ]]; then echo "$LINK is a link, not a folder. Move it away, then try again."; exit 1; fi; done
)SCRIPT");

} // namespace

const QString startScript =
    QStringLiteral(R"SCRIPT(#!/bin/zsh
USER_NAME="$1"; DIR="$2"; ROOT="${DIR:h}"
)SCRIPT") +
    sharedSteps +
    QStringLiteral(R"SCRIPT(if [[ -e $DIR ]]; then echo "The run folder already exists."; exit 1; fi
as_user mkdir -p -- "$ROOT" || exit 1
as_user mkdir -- "$DIR" || exit 1
STAGE="$(mktemp -d "${TMPDIR:-/tmp}/wifiroam.XXXXXXXX")" || exit 1
trap 'rm -rf -- "$STAGE"' EXIT
date > "$STAGE/test-notes.txt"
sw_vers >> "$STAGE/test-notes.txt"
wdutil info > "$STAGE/wdutil-before.txt" 2>&1 || print -r -- "NO SNAPSHOT: $(tail -n 1 "$STAGE/wdutil-before.txt")"
hand_over || exit 1
LOGGING="$(wdutil log +wifi +eapol +dhcp +dns 2>&1)" || print -r -- "NO LOGGING: ${LOGGING##*$'\n'}"
echo "STARTED"
)SCRIPT");

const QString collectScript =
    QStringLiteral(R"SCRIPT(#!/bin/zsh
USER_NAME="$1"; DIR="$2"; MINUTES="$3"
)SCRIPT") +
    sharedSteps +
    QStringLiteral(R"SCRIPT(if [[ ! -d $DIR ]]; then echo "The run folder is missing."; exit 1; fi
STAGE="$(mktemp -d "${TMPDIR:-/tmp}/wifiroam.XXXXXXXX")" || exit 1
END_DATE="$(date)"; DELIVERED=""
deliver() { [[ -z $DELIVERED ]] || return 0; DELIVERED=1; print -r -- "$END_DATE" | as_user tee -a -- "$DIR/test-notes.txt" > /dev/null; hand_over }
finish() { wdutil log -wifi -eapol -dhcp -dns; deliver; rm -rf -- "$STAGE"; }
trap finish EXIT
trap 'exit 143' TERM; trap 'exit 130' INT; trap 'exit 129' HUP
step() { echo "STEP: $1"; }
wdutil info > "$STAGE/wdutil-after.txt" 2>&1
step "Saving the Wi-Fi log buffer"
wdutil dump > "$STAGE/wdutil-dump-run.txt" 2>&1
find /private/tmp -maxdepth 1 -name 'wifi-*.log' -type f -user root -links 1 -newer "$DIR/wdutil-before.txt" -exec cp {} "$STAGE/" \;
find /private/var/log -maxdepth 1 -name wifi.log -type f -user root -links 1 -exec cp {} "$STAGE/" \;
step "Running Wireless Diagnostics (a few minutes)"
wdutil diagnose -q -f "$STAGE" > "$STAGE/wdutil-diagnose-run.txt" 2>&1 < /dev/null || wdutil diagnose -f "$STAGE" >> "$STAGE/wdutil-diagnose-run.txt" 2>&1 < /dev/null
step "Collecting the last ${MINUTES} minutes of system logs"
/usr/bin/log collect --last "${MINUTES}m" --output "$STAGE/WiFi-Roam.logarchive" > "$STAGE/log-collect-run.txt" 2>&1
deliver || exit 1
echo "DONE"
)SCRIPT");

} // namespace WiFiRoam
