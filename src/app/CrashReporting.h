#pragma once

#include "model/ConfigDict.h"
#include "platform/CrashEvent.h"
#include "platform/CrashOptions.h"

#include <QString>

#include <optional>

class UserDefaults;

// The user's consent to crash reports and the start of reporting. Reports
// leave the Mac only after a stored yes; every event is scrubbed of the user,
// the server name and the home folder before it is handed over.
namespace CrashReporting {

// The environment variable that, set to "1", crashes the program right after a start.
inline const QString crashTestVariable = QStringLiteral("BRISVALE_CRASH_TEST");

// The build channel ("public" in the shipped build), sent as each report's environment.
QString buildChannel();

// The stored answer (Defaults::sendCrashReports) when it is a Boolean;
// otherwise yes on the "coreb" channel and undecided on every other.
std::optional<bool> choice(const UserDefaults& defaults);
std::optional<bool> choice(const UserDefaults& defaults, const QString& channel);

// Stores the user's answer in the standard defaults and starts or stops reporting by it.
// When the settings can't be written the answer holds until the program quits but isn't
// kept: the text that tells the user so, with the system's reason.
std::optional<QString> answer(bool send);

// Starts reporting when the standard defaults hold a yes and the platform's
// test runner is not driving the program. Returns at once either way.
void start();
// Stops reporting; harmless when it never started.
void close();

CrashOptions options();
// "com.brisvale.Plumora@" + short version + "+" + build number ("0" for each missing).
QString releaseName(const std::optional<ConfigDict>& info);

// The before-send hook: clears the user and the server name and writes the
// home folder (from HOME) as "~" in every text of the event.
CrashEvent scrub(CrashEvent event);
CrashEvent scrub(CrashEvent event, const QString& home);
// `text` with every occurrence of `home` that stands as a whole path
// (not inside a longer name) written as "~". A home of "" or "/" changes nothing.
QString replaceHome(const QString& text, const QString& home);

} // namespace CrashReporting
