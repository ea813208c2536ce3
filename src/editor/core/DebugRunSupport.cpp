#include "DebugRunSupport.h"

#include "model/Scheduler.h"
#include "platform/AppControl.h"

#include <QCoroTimer>
#include <QLocale>

#ifndef TESSELLON_RELEASES_HOST
#define TESSELLON_RELEASES_HOST "https://github.com"
#endif

namespace DebugRunSupport {

Sleeper realSleeper() {
    return [](std::chrono::milliseconds ms) -> QCoro::Task<> { co_await QCoro::sleepFor(ms); };
}

QCoro::Task<> terminateAll(AppControl& apps, QStringList bundleIDs, Sleeper sleep) {
    auto anyRunning = [&apps, &bundleIDs] {
        for (const QString& id : bundleIDs)
            if (apps.isRunning(id))
                return true;
        return false;
    };
    for (const QString& id : bundleIDs)
        apps.terminate(id);
    for (int check = 0; check < terminateChecks; ++check)
        if (anyRunning())
            co_await sleep(terminatePoll);
    for (const QString& id : bundleIDs)
        if (apps.isRunning(id))
            apps.forceTerminate(id);
}

QString timeText(const QDateTime& when) {
    const QLocale locale;
    // The long format adds the time zone; the status line wants the clock time only.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(when.toLocalTime().time(), format.trimmed());
}

QString releasesURL(const QString& path) {
    return QStringLiteral(TESSELLON_RELEASES_HOST) + path;
}

void Debouncer::schedule(QObject* owner, std::function<void()> work) {
    delete m_guard.data();
    auto* guard = new QObject(owner);
    m_guard = guard;
    Scheduler::after(reloadDelayMs, guard, [guard, work = std::move(work)] {
        guard->deleteLater();
        work();
    });
}

} // namespace DebugRunSupport
