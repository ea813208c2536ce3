#include "SetupManagerDebugRunner.h"

#include "DebugRunError.h"

#include "catalog_io/PlistExporter.h"
#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "platform/AppControl.h"
#include "platform/PreferenceDomainWriter.h"

#include <QFileInfo>
#include <QPointer>

namespace {
QString bundleID() {
    return rawValue(Domain::setupManager);
}
} // namespace

QString SetupManagerDebugRunner::downloadURL() {
    return DebugRunSupport::releasesURL(QStringLiteral("/jamf/Setup-Manager/releases/latest"));
}

SetupManagerDebugRunner& SetupManagerDebugRunner::shared() {
    static auto* prefs = new PreferenceDomainWriter;
    static auto* runner = new SetupManagerDebugRunner(AppControl::system(), *prefs);
    return *runner;
}

SetupManagerDebugRunner::SetupManagerDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs,
                                                 QObject* parent)
    : QObject(parent), m_apps(apps), m_prefs(prefs), m_sleep(DebugRunSupport::realSleeper()) {}

bool SetupManagerDebugRunner::isInstalled() const {
    return m_apps.isInstalled(QString::fromUtf8(appPath));
}

bool SetupManagerDebugRunner::isRunning() const {
    return m_apps.isRunning(bundleID());
}

QString SetupManagerDebugRunner::prefsPath() const {
    return m_prefs.path(bundleID());
}

ConfigDict SetupManagerDebugRunner::debugDict(const ProjectModel& model) {
    ConfigDict dict = PlistExporter::exportDict(model, Domain::setupManager);
    dict.insert(QStringLiteral("DEBUG"), ConfigValue(true));
    dict.insert(QStringLiteral("simulateMDM"), ConfigValue(rawValue(model.target())));
    const QString computerID = QStringLiteral("computerID");
    if (const QString* id = dict.find(computerID) ? dict.find(computerID)->asString() : nullptr;
        id && (*id == QLatin1String("$JSSID") || *id == QLatin1String("%udid%")))
        dict.insert(computerID, ConfigValue(QStringLiteral("debug")));
    const QString userID = QStringLiteral("enrollmentUserID");
    if (const QString* user = dict.find(userID) ? dict.find(userID)->asString() : nullptr;
        user && *user == QLatin1String("$EMAIL"))
        dict.remove(userID);
    return dict;
}

void SetupManagerDebugRunner::writePreferences(const ProjectModel& model) {
    if (!m_prefs.write(bundleID(), debugDict(model)))
        throw DebugRunError(QStringLiteral("Could not write %1.").arg(prefsPath()));
}

QCoro::Task<> SetupManagerDebugRunner::run(ProjectModel* model) {
    QPointer<SetupManagerDebugRunner> self(this);
    if (!isInstalled()) {
        m_status.setLastMessage(
            QStringLiteral("Setup Manager is not installed at /Applications/Utilities. Download it from "
                           "the Jamf GitHub releases and install the package."));
        co_return;
    }
    try {
        writePreferences(*model);
    } catch (const UserFacingError& e) {
        m_status.setLastMessage(e.message());
        co_return;
    }
    if (isRunning()) {
        const QStringList ids{bundleID()};
        co_await DebugRunSupport::terminateAll(m_apps, ids, m_sleep);
        if (!self)
            co_return;
    }
    if (std::optional<QString> failure = m_apps.launch(QString::fromUtf8(appPath))) {
        m_status.setLastMessage(*failure);
        co_return;
    }
    m_status.setLastMessage(
        QStringLiteral("Setup Manager launched in DEBUG mode (%1 written %2).")
            .arg(QFileInfo(prefsPath()).fileName(), DebugRunSupport::timeText(Clock::now())));
}

void SetupManagerDebugRunner::quit() {
    m_apps.terminate(bundleID());
    m_status.setLastMessage(QStringLiteral("Setup Manager quit."));
}

void SetupManagerDebugRunner::scheduleReload(ProjectModel* model) {
    if (!m_status.autoReload() || !isInstalled())
        return;
    QPointer<ProjectModel> target(model);
    m_reload.schedule(this, [this, target] {
        if (target)
            run(target.data());
    });
}
