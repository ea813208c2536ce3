#pragma once

#include "catalog_io/InstallomatorCatalog.h"
#include "editor/pickers/JamfLookups.h"
#include "editor/pickers/PickerContext.h"
#include "platform/UserDefaults.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/ScriptedPanels.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

// The stores the picker controls among editor fields work with, for tests that
// don't look at them: defaults and an icon library in the test's own folder, no
// saved connection (an in-memory keychain), look-ups over those, the bundled
// Installomator labels, a network manager of their own and scripted panels.
class TestPickerContext {
public:
    TestPickerContext()
        : defaults(dir.filePath(QStringLiteral("defaults.plist"))),
          connections(defaults, std::nullopt, vault, network),
          library(dir.filePath(QStringLiteral("library.json"))), lookups(connections) {}

    PickerContext context(ProjectModel* project = nullptr) {
        return PickerContext(connections, library, lookups, InstallomatorCatalog::shared(), defaults, network,
                             panels, project);
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    InMemoryVault vault;
    QNetworkAccessManager network;
    JamfProConnections connections;
    IconLibraryStore library;
    JamfLookups lookups;
    ScriptedPanels panels;
};

// One set for the test process, made on first use and kept to its end (fields a
// test leaves behind may still hold it).
inline TestPickerContext& testPickers() {
    static auto* stores = new TestPickerContext;
    return *stores;
}

inline const PickerContext& pickers() {
    static const PickerContext context = testPickers().context();
    return context;
}
