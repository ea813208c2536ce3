#pragma once

#include "editor/pickers/JamfLookups.h"
#include "editor/pickers/PickerContext.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "model/DictBinding.h"
#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"
#include "support/ModelPrinters.h"
#include "support/ScriptedPanels.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Everything a picker is handed, over private stores and the loopback Jamf Pro
// stand-in: a temporary defaults file and icon library, an in-memory keychain.
class PickerFixture : public ::testing::Test {
protected:
    static constexpr const char* mainID = "AAAAAAAA-0000-4000-8000-000000000001";
    static constexpr const char* otherID = "BBBBBBBB-0000-4000-8000-000000000002";

    // Saves a connection to `to` with its secret and makes it active.
    void connect(JamfProStubServer& to, const QString& id = QString::fromLatin1(mainID),
                 const QString& name = QStringLiteral("Main")) {
        JamfProConnection connection{id, name, to.baseURL(), to.clientID};
        QList<JamfProConnection> list = connections->connections();
        list.removeIf([&](const JamfProConnection& c) { return c.id == id; });
        list.append(connection);
        connections->setConnections(list);
        vault.items.insert(id, to.clientSecret);
        connections->setActiveID(id);
    }

    PickerContext context() {
        PickerContext c(*connections, *library, *lookups, catalogue, *defaults,
                        JamfProClient::sharedSession(), panels, &project);
        c.appIsInstalled = [this](const QString& path) { return installedApps.contains(path); };
        return c;
    }

    // The "icon" of the project's Setup Checklist configuration, set to `initial`.
    ValueBinding iconKey(const std::optional<ConfigValue>& initial) {
        ConfigDict config;
        config.set(QStringLiteral("icon"), initial);
        project.setSetupChecklist(config);
        return DictBinding::domain(project, Domain::setupChecklist).value(QStringLiteral("icon"));
    }
    // The dictionary under "action" of the project's Setup Manager configuration.
    DictBinding actionKey(const ConfigDict& initial) {
        project.setSetupManager(ConfigDict{{QStringLiteral("action"), ConfigValue(initial)}});
        return DictBinding::domain(project, Domain::setupManager).nested({QStringLiteral("action")});
    }

    // Lets the look-ups still asking the stand-in get their answers, so no request's
    // coroutine is left suspended once the test is over.
    void TearDown() override {
        waitFor([this] {
            return !lookups->departments().isLoading() && !lookups->buildings().isLoading() &&
                   !lookups->triggers().isLoading() && !lookups->appInstallers().isLoading();
        });
    }

    // Runs the event loop until `done` holds (a few seconds at most).
    template <typename Predicate> static bool waitFor(Predicate done) { return QTest::qWaitFor(done, 10000); }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(dir.filePath("defaults.plist"));
    InMemoryVault vault;
    std::unique_ptr<JamfProConnections> connections =
        std::make_unique<JamfProConnections>(*defaults, std::nullopt, vault, JamfProClient::sharedSession());
    std::unique_ptr<IconLibraryStore> library =
        std::make_unique<IconLibraryStore>(dir.filePath("icons.json"));
    std::unique_ptr<JamfLookups> lookups = std::make_unique<JamfLookups>(*connections);
    InstallomatorCatalog catalogue{QStringList{"googlechrome", "googlechromepkg", "zoom", "zoomclient",
                                               "firefox", "firefoxpkg", "1password8", "slack",
                                               "microsoftteams"}};
    ScriptedPanels panels;
    ProjectModel project;
    // The preset apps on "this computer".
    QSet<QString> installedApps{QStringLiteral("/Applications/Slack.app")};
    JamfProStubServer server;
};
