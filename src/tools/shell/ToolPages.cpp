#include "ToolPages.h"

#include "ToolPagePlaceholder.h"

#include "tools/diagnostics/AppInventoryPage.h"
#include "tools/diagnostics/ProfileViewerPage.h"
#include "tools/diagnostics/SecurityPosturePage.h"
#include "tools/identity/EnrollmentPage.h"
#include "tools/identity/FileVaultPage.h"
#include "tools/identity/PssoPage.h"
#include "tools/identity/TicketsPage.h"
#include "tools/identity/UsersPage.h"
#include "tools/identity/VerifiedTokensPage.h"
#include "tools/jamf/JamfConnectPage.h"
#include "tools/jamf/JamfProtectPage.h"
#include "tools/maintenance/LogCollectorPage.h"
#include "tools/maintenance/MacHealthPage.h"
#include "tools/maintenance/NetworkCheckPage.h"
#include "tools/maintenance/ResetsPage.h"

#include "widgets/ToolContext.h"

#include <iterator>

namespace {

template <typename Page> QWidget* build(const ToolContext& context, QWidget* parent) {
    return new Page(context, parent);
}

struct Entry {
    Tool::Case tool;
    ToolPages::Factory make;
};

// One line per tool, in catalogue order. When a tool's page lands, its line
// names that page's class instead of the placeholder (and its header is
// included above); nothing else here changes.
constexpr Entry pages[] = {
    {Tool::showMeYourID, &build<ToolPagePlaceholder>},    // ShowMeYourIDView
    {Tool::backgroundItems, &build<ToolPagePlaceholder>}, // BackgroundItemsView
    {Tool::notifications, &build<ToolPagePlaceholder>},   // NotificationsView
    {Tool::payloadBuilder, &build<ToolPagePlaceholder>},  // PayloadBuilderView
    {Tool::psso, &build<PssoPage>},
    {Tool::tickets, &build<TicketsPage>},
    {Tool::enrollment, &build<EnrollmentPage>},
    {Tool::fileVault, &build<FileVaultPage>},
    {Tool::users, &build<UsersPage>},
    {Tool::securityPosture, &build<SecurityPosturePage>},
    {Tool::verifiedTokens, &build<VerifiedTokensPage>},
    {Tool::profileViewer, &build<ProfileViewerPage>},
    {Tool::appInventory, &build<AppInventoryPage>},
    {Tool::wifiRoamTest, &build<ToolPagePlaceholder>},       // WiFiRoamTestView
    {Tool::macHealth, &build<MacHealthPage>},                // MacHealthView
    {Tool::networkCheck, &build<NetworkCheckPage>},          // NetworkCheckView
    {Tool::resets, &build<ResetsPage>},                      // ResetsView
    {Tool::logCollector, &build<LogCollectorPage>},          // LogCollectorView
    {Tool::scriptRunner, &build<ToolPagePlaceholder>},       // ScriptRunnerView
    {Tool::jamfConnections, &build<ToolPagePlaceholder>},    // JamfConnectionsView
    {Tool::computerLookup, &build<ToolPagePlaceholder>},     // ComputerLookupView
    {Tool::jamfConnect, &build<JamfConnectPage>},            // JamfConnectView
    {Tool::jamfProtect, &build<JamfProtectPage>},            // JamfProtectView
    {Tool::profileToBlueprint, &build<ToolPagePlaceholder>}, // ProfileToBlueprintView
    {Tool::iconUploader, &build<ToolPagePlaceholder>},       // IconUploaderView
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

QWidget* make(Tool tool, const ToolContext& context, QWidget* parent) {
    return factory(tool)(context, parent);
}

} // namespace ToolPages
