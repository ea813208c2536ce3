#pragma once

#include "exec/AdminHelper.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "services/PlatformConnection.h"
#include "support/FakeCommandRunner.h"
#include "support/FakeServiceRegistrar.h"
#include "support/InMemoryVault.h"
#include "support/LoopbackProbe.h"
#include "support/ScriptedPanels.h"
#include "toolkit/ToolCatalogue.h"
#include "toolkit/ToolContext.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// The services a tools window gives its pages, made of fakes for a test: defaults in
// the test's own folder, a fake runner, scripted panels, connection stores over an
// in-memory vault, a helper client whose service manager is a fake and whose socket
// nobody listens on, a network probe that reaches only this machine, and a catalogue
// that names no tool. A test points any of the
// `*` members at its own stand-in before it makes a context; nothing reaches the
// real helper, panels or stores.
class TestToolContext {
public:
    TestToolContext()
        : fakeDefaults(dir.filePath(QStringLiteral("defaults.plist"))),
          fakeConnections(fakeDefaults, std::nullopt, vault, network),
          fakeHelper(std::make_unique<FakeServiceRegistrar>(), dir.filePath(QStringLiteral("helper.sock"))),
          fakePlatform(fakeDefaults, vault, network) {}

    ToolServices services() const {
        return {*defaults, *catalogue, *runner, *connections, *adminHelper, *panels, *platform, networkProbe};
    }
    ToolContext context(const QString& id, const QString& title = {}) const {
        ToolContext c(services());
        c.tool.id = id;
        c.tool.title = title;
        return c;
    }

    class NoTools : public ToolCatalogue {
    public:
        std::optional<ToolInfo> tool(const QString&) const override { return std::nullopt; }
    };

    QTemporaryDir dir;
    InMemoryVault vault;
    UserDefaults fakeDefaults;
    FakeCommandRunner fakeRunner;
    ScriptedPanels fakePanels;
    QNetworkAccessManager network; // the connection stores' clients talk through it
    JamfProConnections fakeConnections;
    AdminHelper fakeHelper;
    PlatformConnection fakePlatform;
    NoTools fakeCatalogue;
    LoopbackProbe fakeProbe;

    // What the pages are given.
    UserDefaults* defaults = &fakeDefaults;
    const ToolCatalogue* catalogue = &fakeCatalogue;
    CommandRunner* runner = &fakeRunner;
    JamfProConnections* connections = &fakeConnections;
    AdminHelper* adminHelper = &fakeHelper;
    FilePanels* panels = &fakePanels;
    PlatformConnection* platform = &fakePlatform;
    NetworkProbe::Probe networkProbe = fakeProbe.probe();
};
