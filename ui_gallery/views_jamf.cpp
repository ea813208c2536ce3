// The Jamf tools: Computer Lookup, Icon Uploader, Jamf Connect and Jamf Protect.
#include "Gallery.h"
#include "GalleryJamfServer.h"
#include "GalleryRunner.h"
#include "GallerySettle.h"
#include "GalleryTools.h"
#include "NoVault.h"

#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "toolkit/ToolContext.h"
#include "tools/jamf/ComputerLookup.h"
#include "tools/jamf/ComputerSecrets.h"
#include "tools/jamf/IconBatch.h"
#include "tools/jamf/IconConnection.h"
#include "tools/jamf/JamfConnectCheck.h"
#include "tools/jamf/JamfProtectCheck.h"
#include "tools/jamf/pages/ComputerLookupPage.h"
#include "tools/jamf/pages/ComputerSecretsCard.h"
#include "tools/jamf/pages/IconUploaderPage.h"
#include "tools/jamf/pages/JamfConnectPage.h"
#include "tools/jamf/pages/JamfProtectPage.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A keychain that holds the one secret the gallery's stand-in server accepts.
class GalleryVault : public SecretVault {
public:
    // The key is ignored, so a lookup under whatever name gives the same secret. Nothing is
    // awaited in the body, so the task is already finished when the caller gets it.
    QCoro::Task<std::optional<QString>> get(QString) override { co_return QStringLiteral("gallery-secret"); }
    // Writing and removing succeed without changing anything: after remove() a call to get() still
    // gives the secret. A page can therefore save or delete a connection without affecting the
    // next view.
    QCoro::Task<> set(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// The context of one Jamf tool's page as the tools window makes it (the tool's own
// catalogue entry), on the services given.
ToolContext jamfTool(Tool tool, const ToolServices& services) {
    return ToolContext(services, tool.info());
}

// Built on the first call and then shared by the lookup views. It is not deleted, so the base URL
// saved in a connection stays good for pages that live until the program ends.
GalleryJamfServer& lookupServer() {
    static GalleryJamfServer* server = [] {
        auto* s = new GalleryJamfServer;
        // The answers are keyed by path alone, with no query in the key. The three records differ
        // on purpose of display: the second has fractions of a second in lastContact, and the
        // third has no lastContact and an empty managementId. All three names contain "mac" in
        // some case, which fits the term the view searches for.
        s->answers["/api/v4/computers-inventory"] = R"js({"totalCount":3,"results":[
            {"id":"12","general":{"name":"Ada's MacBook Pro","lastContact":"2026-12-30T08:15:00Z","managementId":"m-12"},
             "hardware":{"serialNumber":"C02ZK1ABMD6R","model":"MacBook Pro (14-inch, 2023)"}},
            {"id":"31","general":{"name":"Front Desk iMac","lastContact":"2026-12-28T17:40:12.250Z","managementId":"m-31"},
             "hardware":{"serialNumber":"FVFH3XYZQ6L4","model":"iMac (24-inch, M3)"}},
            {"id":"44","general":{"name":"Lab Mac mini","managementId":""},
             "hardware":{"serialNumber":"H2WF9ABCPJJ9","model":"Mac mini (M2)"}}]})js";
        // The paths form a chain. Id 12 in the inventory leads to this detail answer, its
        // managementId m-12 leads to the accounts, and user ladmin with guid A1 leads to the
        // password. A changed id in one answer has to be changed in the paths of the others.
        s->answers["/api/v4/computers-inventory-detail/12"] = R"js({
            "general":{"lastContact":"2026-12-30T08:15:00Z","reportDate":"2026-12-29T22:01:00Z","enrollmentMethod":"PreStage: Staff",
                       "enrolledViaAutomatedDeviceEnrollment":true,"userApprovedMdm":true,"supervised":true,
                       "mdmProfileExpiration":"2028-05-02T10:00:00Z","jamfBinaryVersion":"11.12.0-t1734"},
            "hardware":{"serialNumber":"C02ZK1ABMD6R","model":"MacBook Pro (14-inch, 2023)","modelIdentifier":"Mac15,3"},
            "operatingSystem":{"version":"15.2","build":"24C101"},
            "userAndLocation":{"realname":"Ada Lovelace","username":"ada"},
            "security":{"bootstrapTokenEscrowedStatus":"ESCROWED","sipStatus":"ENABLED","firewallEnabled":true},
            "diskEncryption":{"fileVault2Enabled":true},
            "groupMemberships":[{"groupName":"All Managed Clients"},{"groupName":"Staff Laptops"},{"groupName":"macOS 15"}],
            "configurationProfiles":[{"displayName":"Wi-Fi - Staff"},{"displayName":"FileVault Escrow"},{"displayName":"Privacy Preferences"}]})js";
        s->answers["/api/v2/local-admin-password/m-12/accounts"] = R"js({"results":[
            {"username":"ladmin","guid":"A1","userSource":"MDM"},{"username":"jamfmanage","guid":"B2","userSource":"JMF"}]})js";
        // Of the two accounts listed, ladmin alone has a password answer, so the view must ask for
        // that one.
        s->answers["/api/v2/local-admin-password/m-12/account/ladmin/A1/password"] =
            R"js({"password":"tonic-Vale-8841"})js";
        return s;
    }();
    return *server;
}

// Builds the lookup page in one of three states, each going on from the one before: 0 has no
// connection, 1 has run a search, and 2 has also opened the first hit and shown a password. The
// network steps are waited for here, so the page is returned in its final state.
QWidget* computerLookup(int stage) {
    // These objects are static because the returned page goes on using them after this function
    // ends. They are declared in order of need: the folder holds the defaults file, and the stores
    // are built on the defaults and the vaults. Destruction at exit runs the other way round, so a
    // store goes before what it refers to.
    static QTemporaryDir dir;
    static UserDefaults defaults(dir.filePath(QStringLiteral("lookup.plist")));
    static GalleryVault vault;
    static NoVault empty;
    static JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    static JamfProConnections none(defaults, std::nullopt, empty, JamfProClient::sharedSession());
    // The store outlives a single call, so the connection is entered on the first call and found
    // again on later ones. Its URL is that of the shared server, which stays the same too.
    if (store.connections().isEmpty())
        store.setConnections(
            {{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
              lookupServer().baseURL(), QStringLiteral("client")}});
    store.setActiveID(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"));
    none.setConnections({});
    GalleryTools tools;
    // Stage 0 gets the store that was just emptied, and the later stages get the one with a
    // connection. Two stores are kept so that the empty view needs no change to the filled one.
    tools.connections = stage == 0 ? &none : &store;
    ToolContext context = jamfTool(Tool::computerLookup, tools.services());
    auto* page = new ComputerLookupPage(context);
    page->setMinimumSize(1000, stage == 2 ? 1400 : 700);
    page->show();
    if (stage >= 1) {
        // The field is found by its object name, so renaming it in the page breaks this line:
        // findChild() would give null.
        page->findChild<QLineEdit*>(QStringLiteral("lookup.term"))->setText(QStringLiteral("mac"));
        page->search();
        // The search is still under way when search() returns. Stage 2 takes hits().first(), which
        // needs a list that is not empty, so the wait has to come first.
        settle([page] { return !page->lookup().hits().isEmpty(); });
    }
    if (stage >= 2) {
        // Computer 12 alone has a detail answer on the server, so it has to be the first hit.
        QCoro::waitFor(page->lookup().open(page->lookup().hits().first()));
        // The card is checked for null first, since it may not be there yet. The text compared
        // must be the very one the secrets object shows while loading. With another wording the
        // wait would end at once, before the accounts that first() needs are in.
        settle([page] {
            return page->secretsCard() &&
                   page->secretsCard()->secrets().accountsNote() != QStringLiteral("Loading…");
        });
        QCoro::waitFor(
            page->secretsCard()->secrets().showPassword(page->secretsCard()->secrets().accounts().first()));
    }
    // Handling one event can post others, such as a layout request followed by a repaint, so the
    // queue is worked through several times before the page is handed over.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// Stage 0: no connection; 1: the editor of a new one with a refusal; 2: a finished
// batch against the stand-in server.
QWidget* iconUploader(int stage) {
    static QTemporaryDir dir;
    static UserDefaults defaults(dir.filePath(QStringLiteral("icons.plist")));
    static GalleryVault vault;
    static JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    // An upload answers with id 57, and the second path gives the details of that same id, so the
    // two answers have to agree. Each file of the batch gets this one id.
    static GalleryJamfServer* server = [] {
        auto* s = new GalleryJamfServer;
        s->answers["/api/v1/icon"] = R"js({"id":"57"})js";
        s->answers["/api/v1/icon/57"] =
            R"js({"id":57,"name":"icon.png","url":"https://euc1.ics.services.jamfcloud.com/icon/hash_5f1c"})js";
        return s;
    }();
    // The store is static and shared by the three stages, so each call sets its connections anew.
    // Without this, a view built after stage 1 or 2 would start with what that one left behind.
    if (stage == 0) {
        store.setConnections({});
    } else {
        store.setConnections({{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000002"),
                               QStringLiteral("Production"), server->baseURL(), QStringLiteral("client")}});
        store.setActiveID(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000002"));
    }
    GalleryTools tools;
    tools.connections = &store;
    ToolContext context = jamfTool(Tool::iconUploader, tools.services());
    auto* page = new IconUploaderPage(context);
    page->setMinimumSize(1000, 800);
    page->show();
    // A new connection is filled in through the page's own connection object, with a server and a
    // client ID but no secret, and then saved. Waiting for save() makes sure its outcome is on the
    // page.
    if (stage == 1) {
        page->connection().add();
        page->connection().setServerURL(QStringLiteral("https://yourcompany.jamfcloud.com"));
        page->connection().setClientID(QStringLiteral("3f1b7c0e-icons"));
        QCoro::waitFor(page->connection().save());
    }
    if (stage == 2) {
        // Static, so that the files are still there while the returned page shows the batch made
        // from them.
        static QTemporaryDir icons;
        for (const char* name : {"Chrome.png", "Slack.png", "Zoom.jpg", "notes.png"}) {
            QImage image(64, 64, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            // Three names become real 64 by 64 pictures, with QImage choosing the format by the
            // suffix, so Zoom.jpg is a JPEG. The fourth, notes.png, is only opened for writing,
            // which leaves an empty file: a name that looks like an icon with no picture in it.
            if (QByteArray(name) != "notes.png")
                image.save(QDir(icons.path()).filePath(QString::fromLatin1(name)));
            else
                QFile(QDir(icons.path()).filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        }
        // The folder must be filled and set before upload() starts the batch. The wait below then
        // lasts until the batch is no longer running.
        page->batch().setFolder(icons.path());
        page->upload();
        settle([page] { return !page->batch().running(); });
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// Builds the Protect page on canned command output. With checked set, the check has finished
// before the page is made; otherwise the page gets a check that has not been run.
QWidget* jamfProtect(bool checked) {
    auto* holder = new QObject;
    auto* runner = new GalleryRunner;
    // The runner is tied to the holder, and the holder later becomes a child of the page. Qt
    // deletes children in the base class destructor, after the page class's own members are gone,
    // so the runner outlives a check held by the page.
    QObject::connect(holder, &QObject::destroyed, [runner] { delete runner; });
    // One extension is listed, and its state is "activated waiting for user" instead of enabled,
    // so the checked view shows one that still needs approval. The columns are separated by tabs,
    // as in the header line.
    runner->answers[QStringLiteral("/usr/bin/systemextensionsctl")] = {
        QStringLiteral(
            "1 extension(s)\n--- com.apple.system_extension.endpoint_security\n"
            "enabled\tactive\tteamID\tbundleID (version)\tname\t[state]\n"
            "*\t*\t483DWKW443\tcom.jamf.protect.security-extension (5.0.1/5010)\tJamfProtect\t[activated "
            "waiting for user]\n"),
        {},
        0};
    ToolContext context = jamfTool(Tool::jamfProtect, GalleryTools::running(runner));
    auto check = std::make_shared<JamfProtectCheck>(*runner);
    if (checked)
        QCoro::waitFor(check->run(false));
    auto* page = new JamfProtectPage(context, check);
    // Without this parent nothing would delete the holder, and the runner would stay behind with
    // it.
    holder->setParent(page);
    page->setMinimumSize(1000, 800);
    return page;
}

QWidget* jamfConnect() {
    auto* holder = new QObject;
    auto* runner = new GalleryRunner;
    QObject::connect(holder, &QObject::destroyed, [runner] { delete runner; });
    // The login mechanisms as a property list. The second one, JamfConnectLogin:LoginUI, is the
    // entry that belongs to Jamf Connect; the first is a built-in one.
    runner->answers[QStringLiteral("/usr/bin/security")] = {
        QStringLiteral(
            "<plist version=\"1.0\"><dict><key>mechanisms</key><array><string>builtin:policy-banner"
            "</string><string>JamfConnectLogin:LoginUI</string></array></dict></plist>"),
        {},
        0};
    runner->answers[QStringLiteral("/usr/bin/log")] = {
        QStringLiteral(
            "Timestamp               Ty Process[PID:TID]\n"
            "2026-12-31 06:00:01.000 Df Jamf Connect[512:1a2b] [com.jamf.connect:Auth] Token refreshed\n"),
        {},
        0};
    ToolContext context = jamfTool(Tool::jamfConnect, GalleryTools::running(runner));
    // Both paths point to a place that is not expected to exist, and the user is given as fixed
    // values, so the result does not depend on what is installed on the machine or who is logged
    // in.
    auto check = std::make_shared<JamfConnectCheck>(
        *runner, JamfConnectCheck::Places{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"),
                                          QStringLiteral("alex"), 501});
    // The check and the log reading are both finished, one after the other, before the page is
    // made from them.
    QCoro::waitFor(check->run());
    QCoro::waitFor(check->showLogs());
    auto* page = new JamfConnectPage(context, check);
    holder->setParent(page);
    page->setMinimumSize(1000, 1000);
    return page;
}

// The constant is there for its initialiser, which runs when the program is loaded and enters the
// views by name. Only the small functions are stored at that point. The pages, servers and
// temporary folders are made when a view is asked for, so widgets are not created before the
// application object exists.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-computerlookup-noserver"), [] { return computerLookup(0); });
    Gallery::add(QStringLiteral("tool-computerlookup-hits"), [] { return computerLookup(1); });
    Gallery::add(QStringLiteral("tool-computerlookup-detail"), [] { return computerLookup(2); });
    Gallery::add(QStringLiteral("tool-iconuploader-noserver"), [] { return iconUploader(0); });
    Gallery::add(QStringLiteral("tool-iconuploader-editor"), [] { return iconUploader(1); });
    Gallery::add(QStringLiteral("tool-iconuploader-done"), [] { return iconUploader(2); });
    Gallery::add(QStringLiteral("tool-jamfconnect"), [] { return jamfConnect(); });
    Gallery::add(QStringLiteral("tool-jamfprotect"), [] { return jamfProtect(false); });
    Gallery::add(QStringLiteral("tool-jamfprotect-checked"), [] { return jamfProtect(true); });
    return true;
}();

} // namespace
