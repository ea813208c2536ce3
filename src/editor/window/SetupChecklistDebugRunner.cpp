#include "SetupChecklistDebugRunner.h"

#include "DebugRunError.h"

#include "catalog_io/PlistExporter.h"
#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "platform/AppControl.h"
#include "platform/PreferenceDomainWriter.h"

#include <QPointer>

namespace {
// Keys the tools write themselves while they run.
QStringList runtimeKeys(Domain domain) {
    switch (domain) {
    case Domain::setupChecklist:
        return {QStringLiteral("statuses")};
    case Domain::welcome:
        return {QStringLiteral("completed")};
    case Domain::setupManager:
        break;
    }
    return {};
}
} // namespace

QString SetupChecklistDebugRunner::downloadURL() {
    return DebugRunSupport::releasesURL(QStringLiteral("/Jamf-Concepts/setup-checklist/releases/latest"));
}

SetupChecklistDebugRunner& SetupChecklistDebugRunner::shared() {
    static auto* prefs = new PreferenceDomainWriter;
    static auto* runner = new SetupChecklistDebugRunner(AppControl::system(), *prefs);
    return *runner;
}

SetupChecklistDebugRunner::SetupChecklistDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs,
                                                     QObject* parent)
    : QObject(parent), m_apps(apps), m_prefs(prefs), m_sleep(DebugRunSupport::realSleeper()) {}

QStringList SetupChecklistDebugRunner::bundleIDs() const {
    return {rawValue(Domain::setupChecklist), rawValue(Domain::welcome)};
}

bool SetupChecklistDebugRunner::isInstalled() const {
    return m_apps.isInstalled(QString::fromUtf8(appPath));
}

bool SetupChecklistDebugRunner::isRunning() const {
    return m_apps.isRunning(rawValue(Domain::setupChecklist)) || m_apps.isRunning(rawValue(Domain::welcome));
}

ConfigDict SetupChecklistDebugRunner::debugDict(const ProjectModel& model, Domain domain) {
    // Setup Manager has its own runner and its own adaptation: nothing is written for it here.
    if (domain == Domain::setupManager)
        return {};
    ConfigDict dict = PlistExporter::exportDict(model, domain);
    dict.insert(QStringLiteral("DEBUG"), ConfigValue(true));
    for (const QString& key : runtimeKeys(domain))
        dict.remove(key);
    return dict;
}

void SetupChecklistDebugRunner::writePreferences(const ProjectModel& model) {
    for (Domain domain : {Domain::setupChecklist, Domain::welcome})
        if (!m_prefs.write(rawValue(domain), debugDict(model, domain)))
            throw DebugRunError(
                QStringLiteral("Could not write %1.plist in %2.").arg(rawValue(domain), m_prefs.folder()));
}

QCoro::Task<> SetupChecklistDebugRunner::run(ProjectModel* model, bool welcome) {
    QPointer<SetupChecklistDebugRunner> self(this);
    if (!isInstalled()) {
        m_status.setLastMessage(
            QStringLiteral("Setup Checklist is not installed at /Applications. Download it from the "
                           "Jamf-Concepts GitHub releases and install the package."));
        co_return;
    }
    try {
        writePreferences(*model);
    } catch (const UserFacingError& e) {
        m_status.setLastMessage(e.message());
        co_return;
    }
    co_await DebugRunSupport::terminateAll(m_apps, bundleIDs(), m_sleep);
    if (!self)
        co_return;
    const QString path = QString::fromUtf8(welcome ? welcomeAppPath : appPath);
    if (std::optional<QString> failure = m_apps.launch(path)) {
        m_status.setLastMessage(*failure);
        co_return;
    }
    m_status.setLastMessage(QStringLiteral("%1 launched in DEBUG mode (preferences written %2).")
                                .arg(welcome ? QStringLiteral("Welcome") : QStringLiteral("Setup Checklist"),
                                     DebugRunSupport::timeText(Clock::now())));
}

void SetupChecklistDebugRunner::quit() {
    [](AppControl& apps, QStringList ids, DebugRunSupport::Sleeper sleep) -> QCoro::Task<> {
        co_await DebugRunSupport::terminateAll(apps, ids, sleep);
    }(m_apps, bundleIDs(), m_sleep);
    m_status.setLastMessage(QStringLiteral("Setup Checklist quit."));
}

void SetupChecklistDebugRunner::resetStatuses() {
    for (Domain domain : {Domain::setupChecklist, Domain::welcome})
        m_prefs.removeKeys(rawValue(domain), runtimeKeys(domain));
    m_status.setLastMessage(QStringLiteral("Step statuses and the Welcome 'completed' flag were cleared."));
}

void SetupChecklistDebugRunner::scheduleReload(ProjectModel* model) {
    if (!m_status.autoReload() || !isInstalled())
        return;
    QPointer<ProjectModel> target(model);
    m_reload.schedule(this, [this, target] {
        if (target)
            run(target.data(), false);
    });
}
