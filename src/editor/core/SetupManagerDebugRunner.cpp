/*
 * Writes the setupManager preference domain with debug values and launches the app that reads it.
 * debugDict() adapts the export, writePreferences() stores it, and run() passes the app path, the
 * messages and the stop mode to start() of the base class. One identifier, from bundleID(), names
 * both the preference domain and the app to terminate.
 */
#include "SetupManagerDebugRunner.h"

#include "DebugRunError.h"

#include "catalog_io/PlistExporter.h"
#include "model/ProjectModel.h"
#include "platform/AppControl.h"
#include "platform/PreferenceDomainWriter.h"

#include <QFileInfo>

namespace {
QString bundleID() {
    return rawValue(Domain::setupManager);
}
} // namespace

QString SetupManagerDebugRunner::downloadURL() {
    return DebugRunSupport::releasesURL(QStringLiteral("/jamf/Setup-Manager/releases/latest"));
}

SetupManagerDebugRunner::SetupManagerDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs,
                                                 QObject* parent)
    : DebugRunner(QString::fromUtf8(appPath), {bundleID()}, apps, prefs, parent) {}

QString SetupManagerDebugRunner::prefsPath() const {
    return prefs().path(bundleID());
}

ConfigDict SetupManagerDebugRunner::debugDict(const ProjectModel& model) {
    ConfigDict dict = PlistExporter::exportDict(model, Domain::setupManager);
    dict.insert(QStringLiteral("DEBUG"), ConfigValue(true));
    dict.insert(QStringLiteral("simulateMDM"), ConfigValue(rawValue(model.target())));
    const QString computerID = QStringLiteral("computerID");
    // Only a value that is exactly one of the two placeholders is replaced: "$JSSID" becomes
    // "debug", while "Mac-$JSSID" or a fixed identifier stays. An absent key gives a null id and
    // is not added.
    if (const QString* id = dict.find(computerID) ? dict.find(computerID)->asString() : nullptr;
        id && (*id == QLatin1String("$JSSID") || *id == QLatin1String("%udid%")))
        dict.insert(computerID, ConfigValue(QStringLiteral("debug")));
    const QString userID = QStringLiteral("enrollmentUserID");
    // Here the key is removed rather than replaced, and again only on an exact match, so a real
    // user name in the project is still written.
    if (const QString* user = dict.find(userID) ? dict.find(userID)->asString() : nullptr;
        user && *user == QLatin1String("$EMAIL"))
        dict.remove(userID);
    return dict;
}

void SetupManagerDebugRunner::writePreferences(const ProjectModel& model) {
    if (!prefs().write(bundleID(), debugDict(model)))
        throw DebugRunError(QStringLiteral("Could not write %1.").arg(prefsPath()));
}

QCoro::Task<> SetupManagerDebugRunner::run(ProjectModel* model) {
    return start(model,
                 QStringLiteral("Setup Manager is not installed at /Applications/Utilities. Download it from "
                                "the Jamf GitHub releases and install the package."),
                 Stop::whenRunning, QString::fromUtf8(appPath), [this](const QString& time) {
                     // The lambda uses this, so the runner has to be alive when the message is
                     // built. The message shows just the file name, where the write error shows
                     // the full path.
                     return QStringLiteral("Setup Manager launched in DEBUG mode (%1 written %2).")
                         .arg(QFileInfo(prefsPath()).fileName(), time);
                 });
}

void SetupManagerDebugRunner::quit() {
    apps().terminate(bundleID());
    status().setLastMessage(QStringLiteral("Setup Manager quit."));
}

void SetupManagerDebugRunner::reload(ProjectModel* model) {
    run(model);
}
