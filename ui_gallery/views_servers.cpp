// The project server picker.
#include "Gallery.h"
#include "NoVault.h"

#include "app/PendingProjectOpen.h"
#include "app/ProjectServerPicker.h"

#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"

#include <QDir>

namespace {

// Registers two pictures of the server picker, one opened with a server already chosen and one
// with none. Both factories take their connections from a single store, built on the first call
// and then shared, and filled with three fixed entries, the second of them untitled. The vault and
// defaults are statics declared ahead of the store because it is constructed from them, and the
// store is never deleted.
JamfProConnections& galleryStore() {
    static NoVault vault;
    static UserDefaults defaults(QDir::temp().filePath(QStringLiteral("ui_gallery-defaults.plist")));
    static JamfProConnections* store = [] {
        auto* s = new JamfProConnections(defaults, std::nullopt, vault, JamfProClient::sharedSession());
        s->setConnections(
            {{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
              QStringLiteral("https://prod.jamfcloud.com"), QStringLiteral("c")},
             {QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002"), QString(),
              QStringLiteral("sandbox.example.com:8443/"), QStringLiteral("c")},
             {QStringLiteral("CCCCCCCC-0000-4000-8000-000000000003"), QStringLiteral("Lab"),
              QStringLiteral("https://lab.example.org"), QStringLiteral("c")}});
        return s;
    }();
    return *store;
}

// The second ID equals that of the untitled connection in galleryStore(), so changing one means
// changing the other.
const bool registered = [] {
    Gallery::add(QStringLiteral("project-server-picker"), [] {
        return new ProjectServerPicker({QStringLiteral("/home/admin/Spring Rollout.plumora"),
                                        QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002")},
                                       galleryStore(), {}, {});
    });
    Gallery::add(QStringLiteral("project-server-picker-unselected"), [] {
        return new ProjectServerPicker({QStringLiteral("/home/admin/Spring Rollout.plumora"), std::nullopt},
                                       galleryStore(), {}, {});
    });
    return true;
}();

} // namespace
