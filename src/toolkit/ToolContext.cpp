#include "toolkit/ToolContext.h"

#include "toolkit/FilePanels.h"
#include "toolkit/ToolCatalogue.h"

#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"

UserDefaults& ToolContext::defaults() const {
    return defaultsStore ? *defaultsStore : UserDefaults::standard();
}

const ToolCatalogue& ToolContext::catalogue() const {
    return catalogueSource ? *catalogueSource : ToolCatalogue::shared();
}

CommandRunner& ToolContext::runner() const {
    return commandRunner ? *commandRunner : CommandRunner::shell();
}

JamfProConnections& ToolContext::connections() const {
    return connectionsStore ? *connectionsStore : JamfProConnections::shared();
}

AdminHelper& ToolContext::adminHelper() const {
    return adminHelperClient ? *adminHelperClient : AdminHelper::shared();
}

FilePanels& ToolContext::panels() const {
    return filePanels ? *filePanels : FilePanels::system();
}
