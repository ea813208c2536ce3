// The maintenance tools: Mac Health, Resets, Network Check, Log Collector and Script Runner.
#include "Gallery.h"
#include "GalleryRunner.h"
#include "GallerySettle.h"
#include "GalleryTools.h"

#include "toolkit/ToolContext.h"
#include "tools/maintenance/LogCollector.h"
#include "tools/maintenance/MacHealth.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/maintenance/Resets.h"
#include "tools/maintenance/ScriptRunner.h"
#include "tools/maintenance/pages/LogCollectorPage.h"
#include "tools/maintenance/pages/MacHealthPage.h"
#include "tools/maintenance/pages/NetworkCheckPage.h"
#include "tools/maintenance/pages/ResetsPage.h"
#include "tools/maintenance/pages/ScriptRunnerPage.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Two sections in the JSON layout of system_profiler, each a list with one item. The runner is
// given this text under the bare path of the tool, so one answer has to serve both the hardware
// and the battery rows. A row for another section needs its data added here.
const QString profiler = QStringLiteral(R"({
  "SPHardwareDataType" : [ {
      "_name" : "hardware_overview",
      "activation_lock_status" : "activation_lock_disabled",
      "chip_type" : "Apple M1 Pro",
      "machine_model" : "MacBookPro18,3",
      "machine_name" : "MacBook Pro",
      "physical_memory" : "16 GB",
      "serial_number" : "C02F1234Q6L4"
  } ],
  "SPPowerDataType" : [ {
      "_name" : "spbattery_information",
      "sppower_battery_charge_info" : { "sppower_battery_state_of_charge" : 83 },
      "sppower_battery_health_info" : {
        "sppower_battery_cycle_count" : 214,
        "sppower_battery_health" : "Good",
        "sppower_battery_health_maximum_capacity" : "91%"
      }
  } ]
})");

// Makes a runner with canned answers whose life is tied to the owner: it is deleted when the owner
// is destroyed. The caller must therefore make the owner a child of its page, or the runner is
// left behind.
GalleryRunner* runnerFor(QObject* owner) {
    auto* runner = new GalleryRunner;
    QObject::connect(owner, &QObject::destroyed, [runner] { delete runner; });
    runner->answers[QStringLiteral("/usr/sbin/system_profiler")] = {profiler, {}, 0};
    // Here the argument is part of the key, because the same tool is asked for two different
    // values. The line breaks at the end are kept as the real tool prints them.
    runner->answers[QStringLiteral("/usr/bin/sw_vers -productVersion")] = {QStringLiteral("14.6.1\n"), {}, 0};
    runner->answers[QStringLiteral("/usr/bin/sw_vers -buildVersion")] = {QStringLiteral("23G93\n"), {}, 0};
    runner->answers[QStringLiteral("/usr/bin/getconf")] = {QStringLiteral("/Users/alex/\n"), {}, 0};
    return runner;
}

// Reads the health values from canned sources and waits for the run to finish, so the page is
// built on complete rows.
QWidget* macHealth() {
    auto* holder = new QObject;
    GalleryRunner* runner = runnerFor(holder);
    // What does not come from a command is supplied by functions with fixed results, so the
    // picture is the same on each machine. The second gives 3 * 86400 + 5 * 3600 = 277,200, which
    // is three days and five hours in seconds.
    auto health = std::make_shared<MacHealth>(
        *runner,
        MacHealth::Sources{[] { return QStringLiteral("Alex's MacBook Pro"); },
                           [] { return qint64(3 * 86400 + 5 * 3600); },
                           [] {
                               return std::optional(MacHealth::DiskUsage{212'400'000'000, 494'380'000'000});
                           }});
    QCoro::waitFor(health->run());
    auto* page = new MacHealthPage(GalleryTools::context(Tool::macHealth, runner), health);
    holder->setParent(page);
    page->setMinimumSize(1000, 900);
    return page;
}

// This machine's real runner, where neither system_profiler nor sw_vers exists: the
// rows they would fill read "n/a", and the page says why.
QWidget* macHealthUnread() {
    // The cast is not checked at run time. It relies on the catalogue making a MacHealthPage for
    // this tool.
    auto* page = static_cast<MacHealthPage*>(GalleryTools::page(Tool::macHealth, &CommandRunner::shell()));
    page->setMinimumSize(1000, 900);
    page->show();
    // Nothing here calls run(), so the page has to start the reading itself. Both conditions are
    // needed: before the start nothing is running but there are no rows either, and during a run
    // rows may already be there.
    settle([page] { return !page->health().rows().isEmpty() && !page->health().running(); });
    return page;
}

// Shows the page as it opens, or after a DNS flush. The flush goes through the page's own resets
// object and is waited for, so its result is in place when the page is returned.
QWidget* resets(bool withResult) {
    auto* holder = new QObject;
    GalleryRunner* runner = runnerFor(holder);
    auto* page = static_cast<ResetsPage*>(GalleryTools::page(Tool::resets, runner));
    holder->setParent(page);
    if (withResult)
        QCoro::waitFor(page->resets().flushDNS());
    page->setMinimumSize(1000, 900);
    return page;
}

// A finished check, set row by row as the probes would, so the picture shows
// every mark without touching the network.
QWidget* networkCheck(bool checked) {
    auto* holder = new QObject;
    GalleryRunner* runner = runnerFor(holder);
    // The real probe is handed over but not started here: run() is not called, and the results are
    // put in by hand below. The host list given is empty for the same reason.
    auto check = std::make_shared<NetworkCheck>(
        *runner, NetworkProbe::probe, [] { return std::optional<QString>(); }, QList<NetworkCheck::Host>{});
    auto* page = new NetworkCheckPage(GalleryTools::context(Tool::networkCheck, runner), check);
    holder->setParent(page);
    check->setServerURL(QStringLiteral("https://acme.jamfcloud.com"));
    if (checked) {
        // One outcome for each target, matched by position: the server comes first, then the hosts
        // of appleHosts() in their order. The sixth, at index 5, is the failure and belongs to
        // appleHosts()[4]. The last has no outcome at all, which is a row still without a result.
        const QList<std::optional<NetworkProbe::Outcome>> outcomes{
            NetworkProbe::Outcome{true, 0.0429, {}},
            NetworkProbe::Outcome{true, 0.0388, {}},
            NetworkProbe::Outcome{true, 0.0412, {}},
            NetworkProbe::Outcome{true, 0.0401, {}},
            NetworkProbe::Outcome{true, 0.0533, {}},
            NetworkProbe::Outcome{false, 0, QStringLiteral("Timed out after 5 s")},
            NetworkProbe::Outcome{true, 0.0217, {}},
            std::nullopt};
        QList<NetworkCheck::Target> targets{{QString::fromLatin1(NetworkCheck::serverGroup),
                                             QStringLiteral("acme.jamfcloud.com"), 443, std::nullopt}};
        for (const NetworkCheck::Host& host : NetworkCheck::appleHosts())
            targets.append({host.group, host.host, host.port, std::nullopt});
        // The index runs over the targets, so there must be at least as many outcomes. The eight
        // above cover the server and seven hosts; if appleHosts() gets longer, the list must grow
        // with it.
        for (int i = 0; i < targets.size(); ++i)
            targets[i].result = outcomes[i];
        check->setTargets(targets);
    }
    page->setMinimumSize(1000, 1000);
    return page;
}

// Builds the collector page, either untouched or after a finished collection. The collection runs
// against a canned root answer, so no archive is written.
QWidget* logCollector(bool done) {
    auto* holder = new QObject;
    GalleryRunner* runner = runnerFor(holder);
    const QString zip =
        QStringLiteral("/Users/alex/Desktop/Brisvale-Logs-Alexs-MacBook-Pro-20261231-061500.zip");
    // The path is captured by value, because the function is kept in the runner and called after
    // this scope has ended. The script passed in is ignored. The answer has the form the collector
    // reads: a STEP line for each stage and a final ZIP line with the path of the archive.
    runner->root = [zip](const QString&) {
        return ShellResult{
            QStringLiteral("STEP: Copying macOS log files\nSTEP: Jamf Pro agent found: collecting its "
                           "logs\nSTEP: Reading the last 1 hours of unified logs\nSTEP: Recording "
                           "device state\nSTEP: Zipping\nZIP=") +
                zip + QLatin1Char('\n'),
            {},
            0};
    };
    // The last source says yes to a single path, that of the jamf tool, so the collector takes the
    // agent as installed. This agrees with the step "Jamf Pro agent found" in the canned output.
    auto collector = std::make_shared<LogCollector>(
        *runner, LogCollector::Sources{
                     {}, // the gallery's own Desktop, as the page finds it
                     [] { return QStringLiteral("alex"); },
                     {},
                     [](const QString& path) { return path == QLatin1String("/usr/local/bin/jamf"); }});
    if (done)
        QCoro::waitFor(collector->collect());
    auto* page = new LogCollectorPage(GalleryTools::context(Tool::logCollector, runner), collector);
    holder->setParent(page);
    page->setMinimumSize(1000, 1000);
    return page;
}

// Fresh, or after a root run with policy parameters; the library is a folder of the
// gallery's own holding two scripts.
QWidget* scriptRunner(bool ran) {
    auto* holder = new QObject;
    GalleryRunner* runner = runnerFor(holder);
    // The text stands for what the script below would print, with the names already filled in. The
    // user and computer in it must match the two sources further down.
    runner->root = [](const QString&) {
        return ShellResult{
            QStringLiteral("Removing old Zoom…\nZoom removed.\nCleanup finished for ada on Ada's "
                           "MacBook Pro\n"),
            {},
            0};
    };
    // Static, because the folder is looked up through a function that may be called long after
    // this one has returned. A second call writes the same two files again, and opening them for
    // writing replaces their content.
    static QTemporaryDir library;
    for (const char* name : {"cleanup-zoom.sh", "reset-printing.sh"}) {
        QFile file(QDir(library.path()).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/zsh\necho hi\n");
    }
    ScriptRunner::Sources sources;
    sources.userName = [] { return QStringLiteral("ada"); };
    sources.computerName = [] { return QStringLiteral("Ada's MacBook Pro"); };
    sources.libraryFolder = [] { return library.path(); };
    auto state = std::make_shared<ScriptRunner>(*runner, sources);
    // The script, the root switch and the parameters are set before run(), which is waited for, so
    // the page opens with the output already there.
    if (ran) {
        state->setName(QStringLiteral("cleanup-zoom.sh"));
        // Jamf policies pass the computer name as $2 and the user name as $3. With the sources
        // above the last line becomes "Cleanup finished for ada on Ada's MacBook Pro", just as the
        // canned output has it.
        state->setSource(
            QStringLiteral("#!/bin/zsh\n# Removes Zoom and its leftovers.\npkill -x zoom.us\nrm -rf "
                           "\"/Applications/zoom.us.app\"\necho \"Cleanup finished for $3 on $2\"\n"));
        state->setAsRoot(true);
        state->setPolicyParams(true);
        state->setParam(0, QStringLiteral("keep-settings"));
        QCoro::waitFor(state->run());
    }
    auto* page = new ScriptRunnerPage(GalleryTools::context(Tool::scriptRunner, runner), state);
    holder->setParent(page);
    page->setMinimumSize(1000, ran ? 1100 : 900);
    return page;
}

// Runs while the program is loaded and stores only the names and functions; a page and its runner
// are made when the view is asked for. The name does not clash with the same constant in other
// files, because it sits in an unnamed namespace.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-scriptrunner"), [] { return scriptRunner(false); });
    Gallery::add(QStringLiteral("tool-scriptrunner-ran"), [] { return scriptRunner(true); });
    Gallery::add(QStringLiteral("tool-logcollector"), [] { return logCollector(false); });
    Gallery::add(QStringLiteral("tool-logcollector-done"), [] { return logCollector(true); });
    Gallery::add(QStringLiteral("tool-networkcheck"), [] { return networkCheck(false); });
    Gallery::add(QStringLiteral("tool-networkcheck-results"), [] { return networkCheck(true); });
    Gallery::add(QStringLiteral("tool-machealth"), [] { return macHealth(); });
    // This function takes no argument, so it can be registered directly, without a lambda to fix
    // one.
    Gallery::add(QStringLiteral("tool-machealth-unread"), macHealthUnread);
    Gallery::add(QStringLiteral("tool-resets"), [] { return resets(false); });
    Gallery::add(QStringLiteral("tool-resets-result"), [] { return resets(true); });
    return true;
}();

} // namespace
