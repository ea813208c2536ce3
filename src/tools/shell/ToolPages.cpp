#include "ToolPages.h"

#include "Badges.h"
#include "ToolPagePlaceholder.h"
#include "ToolStatus.h"

#include "services/PlatformConnection.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolContext.h"
#include "tools/blueprint/pages/ProfileToBlueprintPage.h"
#include "tools/blueprint/pages/SendToJamfCard.h"
#include "tools/diagnostics/AppInventoryScan.h"
#include "tools/diagnostics/ProfileViewer.h"
#include "tools/diagnostics/SecurityPosture.h"
#include "tools/diagnostics/pages/AppInventoryPage.h"
#include "tools/diagnostics/pages/JamfConnectionsPage.h"
#include "tools/diagnostics/pages/ProfileViewerPage.h"
#include "tools/diagnostics/pages/SecurityPosturePage.h"
#include "tools/diagnostics/pages/WiFiRoamTestPage.h"
#include "tools/identity/VerifiedTokens.h"
#include "tools/identity/pages/EnrollmentPage.h"
#include "tools/identity/pages/FileVaultPage.h"
#include "tools/identity/pages/PssoPage.h"
#include "tools/identity/pages/TicketsPage.h"
#include "tools/identity/pages/UsersPage.h"
#include "tools/identity/pages/VerifiedTokensPage.h"
#include "tools/jamf/pages/ComputerLookupPage.h"
#include "tools/jamf/pages/IconUploaderPage.h"
#include "tools/jamf/pages/JamfConnectPage.h"
#include "tools/jamf/pages/JamfProtectPage.h"
#include "tools/maintenance/MacHealth.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/maintenance/pages/LogCollectorPage.h"
#include "tools/maintenance/pages/MacHealthPage.h"
#include "tools/maintenance/pages/NetworkCheckPage.h"
#include "tools/maintenance/pages/ResetsPage.h"
#include "tools/maintenance/pages/ScriptRunnerPage.h"
#include "tools/profile_helpers/pages/ApprovedNotificationsPage.h"
#include "tools/profile_helpers/pages/BackgroundItemsPage.h"
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"
#include "tools/profile_helpers/pages/ShowMeYourIDPage.h"

#include <iterator>

namespace {

template <typename Page> QWidget* build(const ToolContext& context, ToolStatus&, QWidget* parent) {
    return new Page(context, parent);
}

// The pages whose reads give their tool's badge. Each source outlives its page,
// so a read that ends after the page has closed still posts.

QWidget* pssoPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new PssoPage(context, parent);
    QObject::connect(&page->controls().statusReading(), &StatusReading::read, &status,
                     [&status](const QString& text) { status.setBadge(Tool::psso, Badges::psso(text)); });
    QObject::connect(&page->controls().statusReading(), &StatusReading::unread, &status,
                     [&status] { status.setBadge(Tool::psso, Badges::unchecked()); });
    return page;
}

QWidget* enrollmentPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new EnrollmentPage(context, parent);
    QObject::connect(
        &page->controls().statusReading(), &StatusReading::read, &status,
        [&status](const QString& text) { status.setBadge(Tool::enrollment, Badges::enrollment(text)); });
    QObject::connect(&page->controls().statusReading(), &StatusReading::unread, &status,
                     [&status] { status.setBadge(Tool::enrollment, Badges::unchecked()); });
    return page;
}

QWidget* securityPosturePage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new SecurityPosturePage(context, parent);
    QObject::connect(&page->posture(), &SecurityPosture::checked, &status,
                     [&status](const QList<CheckRow>& rows) {
                         status.setBadge(Tool::securityPosture, Badges::security(rows));
                     });
    QObject::connect(
        &page->posture(), &SecurityPosture::bootstrapRead, &status,
        [&status](const QString& text) { status.post(Tool::verifiedTokens, Badges::bootstrap(text)); });
    return page;
}

QWidget* verifiedTokensPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new VerifiedTokensPage(context, parent);
    QObject::connect(
        &page->tokens(), &VerifiedTokens::bootstrapRead, &status,
        [&status](const QString& text) { status.post(Tool::verifiedTokens, Badges::bootstrap(text)); });
    return page;
}

QWidget* macHealthPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new MacHealthPage(context, parent);
    QObject::connect(
        &page->health(), &MacHealth::diskMeasured, &status,
        [&status](qint64 free, qint64 total) { status.post(Tool::macHealth, Badges::disk(free, total)); });
    return page;
}

QWidget* networkCheckPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new NetworkCheckPage(context, parent);
    QObject::connect(&page->check(), &NetworkCheck::checked, &status, [&status](int failed, int total) {
        status.setBadge(Tool::networkCheck, Badges::network(failed, total));
    });
    return page;
}

QWidget* appInventoryPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new AppInventoryPage(context, parent);
    QObject::connect(&page->scanner(), &AppInventoryScan::finished, &status,
                     [&status](int rejected, int total) {
                         status.setBadge(Tool::appInventory, Badges::apps(rejected, total));
                     });
    return page;
}

QWidget* profileViewerPage(const ToolContext& context, ToolStatus& status, QWidget* parent) {
    auto* page = new ProfileViewerPage(context, parent);
    QObject::connect(&page->viewer(), &ProfileViewer::allLoaded, &status, [&status](int count) {
        status.setBadge(
            Tool::profileViewer,
            {QString::number(count) + (count == 1 ? QStringLiteral(" profile") : QStringLiteral(" profiles")),
             ToolBadge::Tone::info});
    });
    return page;
}

// Every blueprint tool holds the program's one Platform API connection, so what
// the Send to Jamf card saves applies to the Profile to Blueprint page at once.
QWidget* payloadBuilderPage(const ToolContext& context, ToolStatus&, QWidget* parent) {
    auto* page = new PayloadBuilderPage(context, parent);
    auto* send = new SendToJamfCard(context.platform());
    QObject::connect(page, &PayloadBuilderPage::sendInputsChanged, send, &SendToJamfCard::setInputs);
    page->setSendCard(send);
    return page;
}

QWidget* profileToBlueprintPage(const ToolContext& context, ToolStatus&, QWidget* parent) {
    return new ProfileToBlueprintPage(context, context.platform(), context.panels(), parent);
}

struct Entry {
    Tool::Case tool;
    ToolPages::Factory make;
};

// One line per tool, in catalogue order. When a tool's page lands, its line
// names that page's class instead of the placeholder (and its header is
// included above), or a builder above that also posts the page's badge;
// nothing else here changes.
constexpr Entry pages[] = {
    {Tool::showMeYourID, &build<ShowMeYourIDPage>},           // ShowMeYourIDView
    {Tool::backgroundItems, &build<BackgroundItemsPage>},     // BackgroundItemsView
    {Tool::notifications, &build<ApprovedNotificationsPage>}, // NotificationsView
    {Tool::payloadBuilder, &payloadBuilderPage},              // PayloadBuilderView
    {Tool::psso, &pssoPage},
    {Tool::tickets, &build<TicketsPage>},
    {Tool::enrollment, &enrollmentPage},
    {Tool::fileVault, &build<FileVaultPage>},
    {Tool::users, &build<UsersPage>},
    {Tool::securityPosture, &securityPosturePage},
    {Tool::verifiedTokens, &verifiedTokensPage},
    {Tool::profileViewer, &profileViewerPage},
    {Tool::appInventory, &appInventoryPage},
    {Tool::wifiRoamTest, &build<WiFiRoamTestPage>},
    {Tool::macHealth, &macHealthPage},
    {Tool::networkCheck, &networkCheckPage},
    {Tool::resets, &build<ResetsPage>},
    {Tool::logCollector, &build<LogCollectorPage>},
    {Tool::scriptRunner, &build<ScriptRunnerPage>},       // ScriptRunnerView
    {Tool::jamfConnections, &build<JamfConnectionsPage>}, // JamfConnectionsView
    {Tool::computerLookup, &build<ComputerLookupPage>},   // ComputerLookupView
    {Tool::jamfConnect, &build<JamfConnectPage>},         // JamfConnectView
    {Tool::jamfProtect, &build<JamfProtectPage>},         // JamfProtectView
    {Tool::profileToBlueprint, &profileToBlueprintPage},  // ProfileToBlueprintView
    {Tool::iconUploader, &build<IconUploaderPage>},       // IconUploaderView
};

constexpr bool inCatalogueOrder() {
    for (int i = 0; i < int(std::size(pages)); ++i)
        if (pages[i].tool != i)
            return false;
    return true;
}
static_assert(std::size(pages) == Tool::iconUploader + 1 && inCatalogueOrder(),
              "every tool has exactly one page, in catalogue order");

} // namespace

namespace ToolPages {

Factory factory(Tool tool) {
    return pages[tool.value()].make;
}

QWidget* make(Tool tool, const ToolContext& context, ToolStatus& status, QWidget* parent) {
    return factory(tool)(context, status, parent);
}

} // namespace ToolPages
