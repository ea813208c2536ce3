// The Ondrel editor window: its content as the composition root makes it, the toolbar
// on each tab, the test-run menus and the active-server badge.
#include "Gallery.h"
#include "NoVault.h"
#include "app/main/Composition.h"

#include "app/PlumoraDocument.h"
#include "catalog_io/Templates.h"
#include "editor/window/ActiveServerBadge.h"
#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"

#include <QDir>
#include <QVBoxLayout>

namespace {

// A keychain that holds a made-up secret for every account, so the badge shows a connection
// that can connect; NoVault shows one whose secret is missing.
class PlaceholderVault : public NoVault {
public:
    QCoro::Task<std::optional<QString>> get(QString) override { co_return QStringLiteral("placeholder"); }
};

JamfProConnections& badgeStore(int count, bool secretMissing = false) {
    static PlaceholderVault vault;
    static NoVault noSecrets;
    static UserDefaults defaults(QDir::temp().filePath(QStringLiteral("ui_gallery-editor-defaults.plist")));
    static auto* withSecrets =
        new JamfProConnections(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    static auto* withoutSecrets =
        new JamfProConnections(defaults, std::nullopt, noSecrets, JamfProClient::sharedSession());
    JamfProConnections* store = secretMissing ? withoutSecrets : withSecrets;
    QList<JamfProConnection> all{{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"),
                                  QStringLiteral("Production"), QStringLiteral("https://prod.jamfcloud.com"),
                                  QStringLiteral("c")},
                                 {QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002"), QString(),
                                  QStringLiteral("sandbox.example.com:8443/"), QStringLiteral("c")}};
    store->setConnections(all.mid(0, count));
    store->setActiveID(count ? std::optional<QString>(all.first().id) : std::nullopt);
    return *store;
}

// A document the view can keep: the gallery frees the widget, the widget its document.
PlumoraDocument* sampleDocument(QObject* owner, ProductTab tab) {
    auto* document = new PlumoraDocument(owner);
    ProjectModel& model = document->model();
    model.setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfPro));
    model.setSetupChecklist(Templates::sampleChecklist());
    model.setWelcome(Templates::sampleWelcome());
    model.setActiveTab(tab);
    return document;
}

QWidget* content(ProductTab tab) {
    auto* holder = new QWidget;
    holder->setMinimumSize(1600, 960);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The composition root's own editor content, as every project window gets it.
    layout->addWidget(Composition::editorContent(sampleDocument(holder, tab), nullptr));
    return holder;
}

QWidget* badge(int count, bool secretMissing = false) {
    auto* strip = new QWidget;
    auto* layout = new QVBoxLayout(strip);
    layout->addWidget(new ActiveServerBadge(badgeStore(count, secretMissing)));
    return strip;
}

const bool registered = [] {
    Gallery::add(QStringLiteral("editor-window-setup-manager"),
                 [] { return content(ProductTab::setupManager); });
    Gallery::add(QStringLiteral("editor-window-setup-checklist"),
                 [] { return content(ProductTab::setupChecklist); });
    Gallery::add(QStringLiteral("editor-active-server-none"), [] { return badge(0); });
    Gallery::add(QStringLiteral("editor-active-server-one"), [] { return badge(1); });
    Gallery::add(QStringLiteral("editor-active-server-switch"), [] { return badge(2); });
    Gallery::add(QStringLiteral("editor-active-server-secret-missing"), [] { return badge(1, true); });
    return true;
}();

} // namespace
