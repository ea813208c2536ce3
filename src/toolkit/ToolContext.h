#pragma once

#include "exec/NetworkProbe.h"
#include "toolkit/PageReveal.h"
#include "toolkit/ToolInfo.h"
#include "toolkit/ToolNavigator.h"

#include <memory>
#include <utility>

class AdminHelper;
class CommandRunner;
class FilePanels;
class JamfProConnections;
class PlatformConnection;
class ScratchpadSink;
class ToolCatalogue;
class UserDefaults;

// The services every tool page may use, built once by whoever makes the tools
// window (the composition root, or a test from its fakes). Each must be given:
// a page never falls back on a process-wide instance.
struct ToolServices {
    UserDefaults& defaults;
    const ToolCatalogue& catalogue;
    CommandRunner& runner;
    JamfProConnections& connections;
    AdminHelper& adminHelper;
    FilePanels& panels;
    // The program's one Platform API connection, held by every blueprint tool.
    PlatformConnection& platform;
    // Every connection a tool makes to see whether a host answers (Network Check, the
    // quick checks).
    NetworkProbe::Probe networkProbe;
};

// Everything a tool page is given by the tools window that makes it: the tool
// it shows, the way to other tools, where outputs are kept, and the services
// it may use. Pages take one in their constructor and hand it to the kit
// (ToolPage, OutputBox); nothing is looked up in the widget tree.
struct ToolContext {
    explicit ToolContext(const ToolServices& services, ToolInfo shown = {})
        : tool(std::move(shown)), m_services(services) {}

    ToolInfo tool;
    ToolNavigator navigator;
    // Outputs saved "to Scratchpad" go here; none means there is nowhere to keep them.
    ScratchpadSink* scratchpad = nullptr;
    // Bound by the ToolPage built with this context; the content asks it to reveal a part.
    std::shared_ptr<PageReveal> reveal = std::make_shared<PageReveal>();

    const ToolServices& services() const { return m_services; }
    UserDefaults& defaults() const;
    const ToolCatalogue& catalogue() const;
    CommandRunner& runner() const;
    JamfProConnections& connections() const;
    AdminHelper& adminHelper() const;
    FilePanels& panels() const;
    PlatformConnection& platform() const;

private:
    ToolServices m_services;
};
