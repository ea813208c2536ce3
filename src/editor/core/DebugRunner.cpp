#include "DebugRunner.h"

#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "platform/AppControl.h"

#include <QPointer>

DebugRunner::DebugRunner(QString appPath, QStringList bundleIDs, AppControl& apps,
                         PreferenceDomainWriter& prefs, QObject* parent)
    : QObject(parent), m_appPath(std::move(appPath)), m_bundleIDs(std::move(bundleIDs)), m_apps(apps),
      m_prefs(prefs), m_sleep(DebugRunSupport::realSleeper()) {}

bool DebugRunner::isInstalled() const {
    return m_apps.isInstalled(m_appPath);
}

bool DebugRunner::isRunning() const {
    for (const QString& id : m_bundleIDs)
        if (m_apps.isRunning(id))
            return true;
    return false;
}

QCoro::Task<> DebugRunner::start(ProjectModel* model, QString notInstalled, Stop stop, QString launchPath,
                                 std::function<QString(const QString& time)> launched) {
    QPointer<DebugRunner> self(this);
    m_lastRunFailed = true; // until the launch succeeds
    if (!isInstalled()) {
        m_status.setLastMessage(notInstalled);
        co_return;
    }
    try {
        writePreferences(*model);
    } catch (const UserFacingError& e) {
        m_status.setLastMessage(e.message());
        co_return;
    }
    if (stop == Stop::always || isRunning()) {
        co_await DebugRunSupport::terminateAll(m_apps, m_bundleIDs, m_sleep);
        if (!self)
            co_return;
    }
    if (std::optional<QString> failure = m_apps.launch(launchPath)) {
        m_status.setLastMessage(*failure);
        co_return;
    }
    m_lastRunFailed = false;
    m_status.setLastMessage(launched(DebugRunSupport::timeText(Clock::now())));
}

void DebugRunner::scheduleReload(ProjectModel* model) {
    if (!m_status.autoReload() || !isInstalled())
        return;
    QPointer<ProjectModel> target(model);
    m_reload.schedule(this, [this, target] {
        if (target)
            reload(target.data());
    });
}
