#include "toolkit/ToolContext.h"

#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolCatalogue.h"
UserDefaults& ToolContext::defaults() const {
    return m_services.defaults;
}

const ToolCatalogue& ToolContext::catalogue() const {
    return m_services.catalogue;
}

CommandRunner& ToolContext::runner() const {
    return m_services.runner;
}

JamfProConnections& ToolContext::connections() const {
    return m_services.connections;
}

AdminHelper& ToolContext::adminHelper() const {
    return m_services.adminHelper;
}

FilePanels& ToolContext::panels() const {
    return m_services.panels;
}

PlatformConnection& ToolContext::platform() const {
    return m_services.platform;
}
