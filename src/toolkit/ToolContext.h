#pragma once

#include "toolkit/PageReveal.h"
#include "toolkit/ToolInfo.h"
#include "toolkit/ToolNavigator.h"

#include <memory>

class AdminHelper;
class CommandRunner;
class FilePanels;
class JamfProConnections;
class ScratchpadSink;
class ToolCatalogue;
class UserDefaults;

// Everything a tool page is given by the tools window that makes it: the tool
// it shows, the way to other tools, where outputs are kept, and the services
// it may use. Pages take one in their constructor and hand it to the kit
// (ToolPage, OutputBox); nothing is looked up in the widget tree.
//
// A service left unset is the process's standard one, so tests set only what
// they replace.
struct ToolContext {
    ToolInfo tool;
    ToolNavigator navigator;
    // Outputs saved "to Scratchpad" go here; none means there is nowhere to keep them.
    ScratchpadSink* scratchpad = nullptr;
    // Bound by the ToolPage built with this context; the content asks it to reveal a part.
    std::shared_ptr<PageReveal> reveal = std::make_shared<PageReveal>();

    UserDefaults* defaultsStore = nullptr;
    const ToolCatalogue* catalogueSource = nullptr;
    CommandRunner* commandRunner = nullptr;
    JamfProConnections* connectionsStore = nullptr;
    AdminHelper* adminHelperClient = nullptr;
    FilePanels* filePanels = nullptr;

    UserDefaults& defaults() const;
    const ToolCatalogue& catalogue() const;
    CommandRunner& runner() const;
    JamfProConnections& connections() const;
    AdminHelper& adminHelper() const;
    FilePanels& panels() const;
};
