// The settings window, the connection editor, the consent and helper sheets, the mascot.
#include "Gallery.h"

#include "app/AdminHelperSheet.h"
#include "app/CrashReporting.h"
#include "app/CrashReportsQuestion.h"
#include "app/PobbinPeek.h"
#include "app/PobbinVisits.h"
#include "app/SettingsView.h"
#include "exec/AdminHelper.h"
#include "jamf_settings/JamfProConnectionEditor.h"
#include "jamf_settings/JamfProSettingsTab.h"
#include "look/Tokens.h"
#include "platform/Defaults.h"
#include "platform/ServiceRegistrar.h"
#include "platform/SystemdServiceRegistrar.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "services/KeychainError.h"
#include "services/KeychainStore.h"
#include "services/SecretVault.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <QMap>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTemporaryDir>

namespace {

// The gallery's user defaults live in a folder of their own, never in the real settings.
const bool isolated = [] {
    // Static, so the folder lasts until the process exits; a local would be deleted as soon as
    // this lambda returned.
    static QTemporaryDir dir;
    // Initializers within one source file run from top to bottom, so this is set before the
    // registrations below. The variable holds for the whole process, not just for this file's
    // entries.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    return true;
}();

// Keeps secrets in a map and can be told to refuse writes or removals, so the keychain error
// states can be shown on demand. No method here waits for anything, so a call finishes, or fails,
// without needing the event loop.
class MemoryVault : public SecretVault {
public:
    // Keyed by account. jamfTab() fills it directly, which bypasses set() and so works even while
    // failWrites is on.
    QMap<QString, QString> items;
    bool failWrites = false;
    bool failRemoves = false;
    QCoro::Task<std::optional<QString>> get(QString account) override {
        // An account without an entry gives nullopt rather than an empty secret, so the two cases
        // stay distinct for the caller.
        if (!items.contains(account))
            co_return std::nullopt;
        co_return items.value(account);
    }
    QCoro::Task<> set(QString secret, QString account) override {
        // The check comes before the insert, so a refused write leaves the earlier secret in
        // place. The same holds for remove().
        if (failWrites)
            throw KeychainError::status(-25308, QStringLiteral("User interaction is not allowed."));
        items.insert(account, secret);
        co_return;
    }
    QCoro::Task<> remove(QString account) override {
        if (failRemoves)
            throw KeychainError::locked();
        items.remove(account);
        co_return;
    }
};

// A service manager that answers with a fixed status.
class FixedRegistrar : public ServiceRegistrar {
public:
    // Both answers are fixed here. registerService() reports the failure but does not change the
    // status, so a sheet can show notRegistered and an error together.
    FixedRegistrar(Status status, std::optional<QString> failure)
        : m_status(status), m_failure(std::move(failure)) {}
    Status status() override { return m_status; }
    std::optional<QString> registerService() override { return m_failure; }
    void openApproval() override {}

private:
    Status m_status;
    std::optional<QString> m_failure;
};

// Builds the helper first because the sheet is constructed from a reference to it. Registration is
// attempted only when a failure is given, as that call is what fetches the message from the
// registrar; refresh() runs in either case, before the sheet exists.
QWidget* approvalSheet(ServiceRegistrar::Status status, std::optional<QString> failure) {
    auto* helper = new AdminHelper(std::make_unique<FixedRegistrar>(status, failure), QString());
    if (failure)
        helper->registerHelper();
    helper->refresh();
    auto* sheet = new AdminHelperSheet(*helper);
    // The helper was made before its owner, so it is parented afterwards and is deleted along with
    // the sheet.
    helper->setParent(sheet);
    return sheet;
}

const bool waiting = Gallery::add(QStringLiteral("admin-helper-sheet-waiting"), [] {
    return approvalSheet(ServiceRegistrar::Status::requiresApproval, std::nullopt);
});
const bool failed = Gallery::add(QStringLiteral("admin-helper-sheet-failed"), [] {
    return approvalSheet(ServiceRegistrar::Status::notRegistered,
                         QStringLiteral("Could not register the helper: the service unit file is missing."));
});
// Linux's guide: the real systemd registrar over a unit installed in a folder of its own,
// with no pkexec, as on a machine without the package.
const bool linuxSheet = Gallery::add(QStringLiteral("admin-helper-sheet-linux"), [] {
    // Static, because the registrar is given this path and the folder has to remain while the
    // sheet is displayed.
    static QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("lib/systemd/system")));
    QFile unit(root.filePath(QStringLiteral("lib/systemd/system/com.brisvale.Plumora.Helper.socket")));
    // Opening for writing creates the file. Nothing is written, so the unit exists but is empty.
    unit.open(QIODevice::WriteOnly);
    auto* helper = new AdminHelper(std::make_unique<SystemdServiceRegistrar>(
                                       root.path(), QStringList{QStringLiteral("/nonexistent/pkexec"),
                                                                QStringLiteral("/usr/bin/systemctl")}),
                                   QString());
    helper->registerHelper();
    auto* sheet = new AdminHelperSheet(*helper);
    helper->setParent(sheet);
    return sheet;
});
const bool enabled = Gallery::add(QStringLiteral("admin-helper-sheet-enabled"), [] {
    return approvalSheet(ServiceRegistrar::Status::enabled, std::nullopt);
});

const bool crashQuestion =
    Gallery::add(QStringLiteral("crash-reports-question"), [] { return new CrashReportsQuestion({}); });

// Unlike the Jamf entries below, this one uses the shared connections. The preference is set each
// time the view is built, so the result doesn't depend on what another entry left behind.
const bool settingsGeneral = Gallery::add(QStringLiteral("settings-general"), [] {
    Defaults::sendCrashReports.set(true);
    return new SettingsView(JamfProConnections::shared());
});

// A switch read by jamfTab() at the moment it builds a tab. Whoever turns it on must turn it off
// again, or later tabs get a failing vault too.
bool& failingWrites() {
    static bool fail = false;
    return fail;
}

bool& failingRemoves() {
    static bool fail = false;
    return fail;
}

// The Jamf Pro tab over a store of its own, so the gallery never touches saved connections.
struct GalleryStore {
    // Member order matters: the defaults need the folder's path, and the store is constructed from
    // the defaults and the vault. Destruction runs in reverse, so the store goes first and the
    // folder last.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("gallery.plist"))};
    MemoryVault vault;
    JamfProConnections store{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
};

// Builds a tab with a private store, either empty or holding two connections: a complete one with
// a secret, and one with neither a title, a client ID nor a secret. The second one's server has no
// scheme and ends in a slash.
JamfProSettingsTab* jamfTab(bool withConnections) {
    auto* data = new GalleryStore;
    // The switches are copied into this vault, so changing them after the tab is built has no
    // effect on it.
    data->vault.failWrites = failingWrites();
    data->vault.failRemoves = failingRemoves();
    if (withConnections) {
        data->store.add(
            {QStringLiteral("00000000-0000-4000-8000-000000000001"), QStringLiteral("Northwind Schools"),
             QStringLiteral("https://northwind.jamfcloud.com"), QStringLiteral("4f1c2a9e-client")});
        data->store.add({QStringLiteral("00000000-0000-4000-8000-000000000002"), QString(),
                         QStringLiteral("lab.example.org:8443/"), QString()});
        // The key must match the first connection's ID, since that is the account its secret is
        // stored under.
        data->vault.items.insert(QStringLiteral("00000000-0000-4000-8000-000000000001"),
                                 QStringLiteral("secret"));
    }
    auto* tab = new JamfProSettingsTab(data->store);
    tab->setFixedSize(720, 480);
    // The tab works on the store inside this bundle, so the bundle is kept alive until the tab
    // reports its destruction.
    QObject::connect(tab, &QObject::destroyed, [data] { delete data; });
    return tab;
}

const bool jamfEmpty = Gallery::add(QStringLiteral("settings-jamf-empty"), [] { return jamfTab(false); });
const bool jamfList = Gallery::add(QStringLiteral("settings-jamf-connections"), [] { return jamfTab(true); });
// "+" clicked: an unsaved row, not active, with Save off until it has a server.
const bool jamfDraft = Gallery::add(QStringLiteral("settings-jamf-new-unsaved"), [] {
    JamfProSettingsTab* tab = jamfTab(true);
    tab->addConnection();
    return tab;
});

// A window with the mascot fully up at one edge.
QWidget* pobbinWindow(int edge) {
    auto* root = new QWidget;
    root->setFixedSize(360, 240);
    root->setAutoFillBackground(true);
    // Draws: the initial edge and spot, then the visit's edge and spot.
    auto fractions = std::make_shared<QList<double>>(QList<double>{0, 0.5, edge / 4.0 + 0.1, 0.3});
    // The callback replaces the random source: a fraction f becomes lo + f * (hi - lo). For edge 2
    // the third draw is 2 / 4 + 0.1 = 0.6, inside the third quarter of the range; the 0.1 keeps it
    // off the boundary. The list is shared, so copies of the callback continue the same sequence,
    // and once it is empty every draw is the midpoint.
    auto* visits = new PobbinVisits(
        root, 44,
        [fractions](double lo, double hi) {
            const double f = fractions->isEmpty() ? 0.5 : fractions->takeFirst();
            return lo + f * (hi - lo);
        },
        [](int, QObject*, std::function<void()>) {});
    visits->visitNow();
    // Jumps the animation to the end of the move, so the mascot is in place without the event loop
    // running. The do-nothing scheduler passed above drops any callback it is given.
    visits->animation()->setCurrentTime(PobbinVisits::moveMilliseconds);
    return root;
}

const bool pobbinBottom = Gallery::add(QStringLiteral("pobbin-bottom"), [] { return pobbinWindow(0); });
const bool pobbinTop = Gallery::add(QStringLiteral("pobbin-top"), [] { return pobbinWindow(1); });
const bool pobbinLeading = Gallery::add(QStringLiteral("pobbin-leading"), [] { return pobbinWindow(2); });
const bool pobbinTrailing = Gallery::add(QStringLiteral("pobbin-trailing"), [] { return pobbinWindow(3); });

// Only "untitled" changes the selection, to the second connection; any other name leaves the tab
// as jamfTab() made it.
QWidget* editorIn(const QString& name) {
    auto* tab = jamfTab(true);
    if (name == QLatin1String("untitled"))
        tab->setSelectedID(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    return tab;
}

// A save whose keychain write fails and a test that reaches no server.
QWidget* editorErrors() {
    auto* tab = jamfTab(true);
    tab->setSelectedID(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    JamfProConnectionEditor* editor = tab->editor();
    // The fields are found by object name and used without a null check, so renaming one in the
    // editor means renaming it here.
    editor->findChild<QLineEdit*>(QStringLiteral("jamf.url"))->setText(QStringLiteral("http://127.0.0.1:9"));
    editor->findChild<QLineEdit*>(QStringLiteral("jamf.clientID"))->setText(QStringLiteral("lab-client"));
    editor->findChild<QLineEdit*>(QStringLiteral("jamf.secret"))->setText(QStringLiteral("typed secret"));
    editor->findChild<QPushButton*>(QStringLiteral("jamf.test"))->click();
    const QDeadlineTimer deadline(3000);
    // The test finishes through the event loop, so events are pumped in slices of up to 50 ms
    // until the state leaves testing. The 3000 ms deadline keeps a test that gets no answer from
    // holding up the gallery.
    while (editor->testState().kind == JamfProConnectionEditor::TestState::Kind::testing &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return tab;
}

const bool jamfErrors = Gallery::add(QStringLiteral("settings-jamf-editor-errors"), [] {
    // Must come before editorErrors(), because jamfTab() copies the switch while building. Setting
    // it just before the click on Save would leave this vault working.
    failingWrites() = true;
    QWidget* w = editorErrors();
    auto* editor = w->findChild<JamfProConnectionEditor*>();
    editor->findChild<QPushButton*>(QStringLiteral("jamf.save"))->click();
    QCoreApplication::processEvents();
    failingWrites() = false;
    return w;
});

// A removal the keychain refuses: the connection stays, and the line under the list says why.
const bool jamfRemoveFailed = Gallery::add(QStringLiteral("settings-jamf-remove-failed"), [] {
    failingRemoves() = true;
    JamfProSettingsTab* tab = jamfTab(true);
    // Can be reset this early because the tab's vault already has its own copy; the removal below
    // still fails.
    failingRemoves() = false;
    tab->setSelectedID(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    tab->findChild<QToolButton*>(QStringLiteral("jamf.remove"))->click();
    // Looked up only after the first click, which asks for the removal; this second one confirms
    // it.
    tab->findChild<QPushButton*>(QStringLiteral("jamf.removeConfirm"))->click();
    QCoreApplication::processEvents();
    return tab;
});

const bool jamfSecondSelected = Gallery::add(QStringLiteral("settings-jamf-entry-mode"),
                                             [] { return editorIn(QStringLiteral("untitled")); });

} // namespace
