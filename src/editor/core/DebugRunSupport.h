#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class AppControl;

// What the Setup Manager and Setup Checklist test runners share: stopping a
// tool, the time in their status lines, and the debounced automatic reload.
namespace DebugRunSupport {

// Waits on the event loop; tests swap it for one that returns at once.
using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
Sleeper realSleeper();

constexpr int terminateChecks = 20;
constexpr std::chrono::milliseconds terminatePoll{150};
constexpr int reloadDelayMs = 1200;

// A polite quit to every instance, up to 20 checks 150 ms apart while one
// still runs, then force-termination of whatever is left.
QCoro::Task<> terminateAll(AppControl& apps, QStringList bundleIDs, Sleeper sleep);

// The time of day in the user's locale, hours, minutes and seconds, no date.
QString timeText(const QDateTime& when);

// Where the releases of an outside tool are published: the host, a setting
// of the build, followed by `path`.
QString releasesURL(const QString& path);

// One pending delayed reload; scheduling again drops the earlier one.
class Debouncer {
public:
    void schedule(QObject* owner, std::function<void()> work);
    bool pending() const { return !m_guard.isNull(); }

private:
    QPointer<QObject> m_guard;
};

} // namespace DebugRunSupport
