/*
 * Exports the setupChecklist and welcome domains with a debug flag added, writes both and launches
 * one of two apps. run() hands the app path, the messages and the stop mode to start() of the base
 * class, which drives the launch. The same runtimeKeys() list serves debugDict(), which leaves
 * those keys out of what is written, and resetStatuses(), which removes them from the stored
 * preferences.
 */
#include "SetupChecklistDebugRunner.h"

#include "DebugRunError.h"

#include "catalog_io/PlistExporter.h"
#include "model/ProjectModel.h"
#include "platform/AppControl.h"
#include "platform/PreferenceDomainWriter.h"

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

SetupChecklistDebugRunner::SetupChecklistDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs,
                                                     QObject* parent)
    : DebugRunner(QString::fromUtf8(appPath), {rawValue(Domain::setupChecklist), rawValue(Domain::welcome)},
                  apps, prefs, parent) {}

ConfigDict SetupChecklistDebugRunner::debugDict(const ProjectModel& model, Domain domain) {
    // Setup Manager has its own runner and its own adaptation: nothing is written for it here.
    if (domain == Domain::setupManager)
        return {};
    ConfigDict dict = PlistExporter::exportDict(model, domain);
    dict.insert(QStringLiteral("DEBUG"), ConfigValue(true));
    // Drops run state the project may carry: a welcome export holding "completed" is written
    // without it.
    for (const QString& key : runtimeKeys(domain))
        dict.remove(key);
    return dict;
}

void SetupChecklistDebugRunner::writePreferences(const ProjectModel& model) {
    // The domains are written in this order and the first failure throws, so if welcome fails,
    // setupChecklist has already been written.
    for (Domain domain : {Domain::setupChecklist, Domain::welcome})
        if (!prefs().write(rawValue(domain), debugDict(model, domain)))
            throw DebugRunError(
                QStringLiteral("Could not write %1.plist in %2.").arg(rawValue(domain), prefs().folder()));
}

QCoro::Task<> SetupChecklistDebugRunner::run(ProjectModel* model, bool welcome) {
    return start(model,
                 QStringLiteral("Setup Checklist is not installed at /Applications. Download it from the "
                                "Jamf-Concepts GitHub releases and install the package."),
                 Stop::always, QString::fromUtf8(welcome ? welcomeAppPath : appPath),
                 [welcome](const QString& time) {
                     // run() is a plain function that returns the task of start(), so the lambda
                     // copies welcome: the parameter may be gone when the message is built.
                     return QStringLiteral("%1 launched in DEBUG mode (preferences written %2).")
                         .arg(welcome ? QStringLiteral("Welcome") : QStringLiteral("Setup Checklist"), time);
                 });
}

void SetupChecklistDebugRunner::quit() {
    // The lambda captures nothing and takes the ids and the sleeper by value, since a coroutine
    // keeps its parameters in its frame while captures would go with the temporary lambda. The
    // task is not awaited, so the message below can be set while termination is still under way.
    [](AppControl& apps, QStringList ids, DebugRunSupport::Sleeper sleep) -> QCoro::Task<> {
        co_await DebugRunSupport::terminateAll(apps, ids, sleep);
    }(apps(), bundleIDs(), sleeper());
    status().setLastMessage(QStringLiteral("Setup Checklist quit."));
}

void SetupChecklistDebugRunner::resetStatuses() {
    for (Domain domain : {Domain::setupChecklist, Domain::welcome})
        prefs().removeKeys(rawValue(domain), runtimeKeys(domain));
    status().setLastMessage(QStringLiteral("Step statuses and the Welcome 'completed' flag were cleared."));
}

void SetupChecklistDebugRunner::reload(ProjectModel* model) {
    run(model, false);
}
