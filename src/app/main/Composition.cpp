#include "Composition.h"

#include "app/AppCommands.h"
#include "app/PathSwitcher.h"
#include "app/PlumoraDocument.h"
#include "app/ProjectWindow.h"
#include "app/WindowOrder.h"
#include "catalog_io/InstallomatorCatalog.h"
#include "editor/core/EditorState.h"
#include "editor/core/SetupChecklistDebugRunner.h"
#include "editor/core/SetupManagerDebugRunner.h"
#include "editor/pickers/JamfLookups.h"
#include "editor/pickers/PickerContext.h"
#include "editor/sidebars/SidebarServices.h"
#include "editor/window/ContentView.h"
#include "editor/window/ToolbarBar.h"
#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "platform/AppControl.h"
#include "platform/LanguageModel.h"
#include "platform/LoginName.h"
#include "platform/PreferenceDomainWriter.h"
#include "platform/StandIn.h"
#include "platform/UserDefaults.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/PlatformConnection.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolCatalogue.h"
#include "tools/diagnostics/SecurityPosture.h"
#include "tools/maintenance/MacHealth.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/shell/Scratchpad.h"
#include "tools/shell/ToolStatus.h"
#include "tools/shell/ToolkitToolbar.h"
#include "tools/shell/ToolkitView.h"

namespace Composition {

namespace {

// The lists the pickers read from the active server, one cache for every window of the process.
JamfLookups& jamfLookups() {
    static JamfLookups* const lookups = new JamfLookups(JamfProConnections::shared());
    return *lookups;
}

} // namespace

PickerContext pickerContext() {
    return PickerContext(JamfProConnections::shared(), IconLibraryStore::shared(), jamfLookups(),
                         InstallomatorCatalog::shared(), UserDefaults::standard(),
                         JamfProClient::sharedSession(), FilePanels::system());
}

SidebarServices editorServices() {
    // The pickers of every editor field work with the process-wide stores and the
    // project of the window they sit in.
    SidebarServices services(pickerContext());
    services.connections = &JamfProConnections::shared();
    services.appInstallerTitles = []() -> std::optional<QList<AppInstallerTitle>> {
        const auto& titles = jamfLookups().appInstallers();
        return titles.isLoaded() ? std::optional(titles.value) : std::nullopt;
    };
    services.loadAppInstallerTitles = [] { jamfLookups().loadAppInstallers(false); };
    services.isFrontWindow = [](const QWidget* widget) {
        return WindowOrder::shared().keyWindow() == widget->window();
    };
    services.pickers.projectOf = [](const QWidget* widget) -> ProjectModel* {
        auto* window = widget ? qobject_cast<ProjectWindow*>(widget->window()) : nullptr;
        return window && window->document() ? &window->document()->model() : nullptr;
    };
    return services;
}

DebugRunners debugRunners() {
    // One of each for the process, on this machine's applications, each writing the
    // preference files of its own domains.
    static auto* const managerPrefs = new PreferenceDomainWriter;
    static auto* const manager = new SetupManagerDebugRunner(AppControl::system(), *managerPrefs);
    static auto* const checklistPrefs = new PreferenceDomainWriter;
    static auto* const checklist = new SetupChecklistDebugRunner(AppControl::system(), *checklistPrefs);
    return {*manager, *checklist};
}

QWidget* editorContent(PlumoraDocument* document, ProjectWindow* window) {
    auto* view =
        new ContentView(document->model(), editorServices(), debugRunners(), BrandingPackaging::real());
    auto* switcher = new PathSwitcher(AppPath::ondrel);
    view->toolbar()->setPathSwitcher(switcher);
    if (!window)
        return view;
    if (AppCommands* commands = window->commands())
        commands->connectPathSwitcher(switcher);
    QObject::connect(window, &ProjectWindow::importApplied, &view->editor(), &EditorState::clearSelection);
    QObject::connect(window, &ProjectWindow::preflightExportRequested, &view->editor(),
                     [view] { view->editor().setShowPreflight(true); });
    window->setBannerPlacer([view](ImportResultBanner* banner) { view->placeBanner(banner); });
    view->addTitleBar(window);
    return view;
}

DocumentController::WindowMaker projectWindows() {
    return [](PlumoraDocument* document, DocumentController& controller, AppCommands* commands) -> QWidget* {
        return new ProjectWindow(document, &controller, commands, &editorContent);
    };
}

namespace {

// The quick checks as the tools do them, through the given services: their runner
// runs the commands, their probe makes the connections.
QuickCheckSources quickCheckSources(const ToolServices& services) {
    QuickCheckSources sources;
    sources.runner = &services.runner;
    CommandRunner* const runner = &services.runner;
    // The posture page's own reads, as the user and without the Bootstrap Token.
    sources.security = [runner]() -> QCoro::Task<QList<CheckRow>> {
        QCoro::Task<QList<CheckRow>> rows = SecurityPosture::check(false, *runner, LoginName::current());
        co_return co_await std::move(rows);
    };
    sources.network = [runner,
                       probe = services.networkProbe]() -> QCoro::Task<QuickCheckSources::NetworkTally> {
        QCoro::Task<NetworkCheck::Tally> check = NetworkCheck::quickCheck(*runner, probe);
        const NetworkCheck::Tally tally = co_await std::move(check);
        co_return QuickCheckSources::NetworkTally{tally.failed, tally.total};
    };
    sources.diskUsage = []() -> std::optional<QuickCheckSources::DiskUsage> {
        const std::optional<MacHealth::DiskUsage> usage = MacHealth::diskUsage();
        if (!usage)
            return std::nullopt;
        return QuickCheckSources::DiskUsage{usage->free, usage->total};
    };
    return sources;
}

// The badges and quick checks of the program's tools window, for the life of the process.
ToolStatus& processToolStatus() {
    static ToolStatus* const status = new ToolStatus(quickCheckSources(toolServices()));
    return *status;
}

QWidget* toolsView(AppCommands& commands, const ToolServices& services, ToolStatus& status) {
    auto* view =
        new ToolkitView({services, status, Scratchpad::shared(), LanguageModel::system(), FullDiskAccess()});
    auto* switcher = new PathSwitcher(AppPath::tools);
    view->toolbar()->setPathSwitcher(switcher);
    commands.connectPathSwitcher(switcher);
    QObject::connect(view, &ToolkitView::openURLRequested, view, [](const QUrl& url) { StandIn::open(url); });
    return view;
}

} // namespace

ToolServices toolServices() {
    return {UserDefaults::standard(),     ToolCatalogue::shared(), CommandRunner::shell(),
            JamfProConnections::shared(), AdminHelper::shared(),   FilePanels::system(),
            PlatformConnection::shared(), NetworkProbe::probe};
}

QWidget* toolsContent(AppCommands& commands) {
    return toolsView(commands, toolServices(), processToolStatus());
}

QWidget* toolsContent(AppCommands& commands, const ToolServices& services) {
    // Badges of its own, read through the services it was given, for as long as it lives.
    auto* status = new ToolStatus(quickCheckSources(services));
    QWidget* view = toolsView(commands, services, *status);
    status->setParent(view);
    return view;
}

} // namespace Composition
