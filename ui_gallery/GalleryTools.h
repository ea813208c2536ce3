#pragma once

#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "services/PlatformConnection.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolCatalogue.h"
#include "toolkit/ToolContext.h"
#include "tools/shell/Tool.h"
#include "tools/shell/ToolPages.h"
#include "tools/shell/ToolStatus.h"

// The services the gallery's tool pages are given: the process's own, as the program
// gives them, except those a view points at a stand-in of its own.
struct GalleryTools {
    UserDefaults* defaults = &UserDefaults::standard();
    const ToolCatalogue* catalogue = &ToolCatalogue::shared();
    CommandRunner* runner = &CommandRunner::shell();
    JamfProConnections* connections = &JamfProConnections::shared();
    AdminHelper* adminHelper = &AdminHelper::shared();
    FilePanels* panels = &FilePanels::system();
    PlatformConnection* platform = &PlatformConnection::shared();
    NetworkProbe::Probe networkProbe = NetworkProbe::probe;

    ToolServices services() const {
        return {*defaults, *catalogue, *runner, *connections, *adminHelper, *panels, *platform, networkProbe};
    }
    // The process's services with `scripted` as the runner, where one is given.
    static ToolServices running(CommandRunner* scripted) {
        GalleryTools tools;
        if (scripted)
            tools.runner = scripted;
        return tools.services();
    }
    // A tool page's context as the tools window makes it: the tool's own catalogue entry
    // (title, blurb, symbol, group and guide), on the process's services with `scripted`
    // as the runner where one is given.
    static ToolContext context(Tool tool, CommandRunner* scripted = nullptr) {
        return ToolContext(running(scripted), tool.info());
    }
    // A tool's page made by the tools window's own factory, on that context.
    static QWidget* page(Tool tool, CommandRunner* scripted = nullptr) {
        static ToolStatus status;
        return ToolPages::make(tool, context(tool, scripted), status);
    }
};
