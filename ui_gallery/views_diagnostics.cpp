// The diagnostics tools: App Inventory, Security Posture, Jamf Pro Connections, Wi-Fi Debug Test.
#include "Gallery.h"
#include "GalleryRunner.h"
#include "GallerySettle.h"
#include "GalleryTools.h"
#include "NoVault.h"

#include "look/GlassBackdrop.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "toolkit/JamfConnectionPicker.h"
#include "toolkit/ToolContext.h"
#include "tools/diagnostics/pages/AppInventoryPage.h"
#include "tools/diagnostics/pages/JamfConnectionsPage.h"
#include "tools/diagnostics/pages/SecurityPosturePage.h"
#include "tools/diagnostics/pages/WiFiRoamTestPage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes the least that makes an application bundle: an executable and an Info.plist. The name
// serves as the executable's file name and as CFBundleExecutable, so the plist points at a file
// that exists. Creating Contents/MacOS first also creates Contents, which the plist needs. A
// second call for the same path overwrites both files.
void bundle(const QString& path, const QString& name, const QString& version, const QString& id) {
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    QFile exe(path + QStringLiteral("/Contents/MacOS/") + name);
    // Opening for writing is enough to create the file; it stays empty, as the scripted runner
    // supplies whatever would be read from a real binary.
    exe.open(QIODevice::WriteOnly);
    QFile info(path + QStringLiteral("/Contents/Info.plist"));
    if (info.open(QIODevice::WriteOnly))
        info.write(PlistCodec::encodeData(ConfigValue(ConfigDict{{"CFBundleName", name},
                                                                 {"CFBundleShortVersionString", version},
                                                                 {"CFBundleIdentifier", id},
                                                                 {"CFBundleExecutable", name}})));
}

// Waits, at most a few seconds, until `done` holds.
QWidget* appInventory(bool filtered) {
    // Scans three made-up bundles with scripted answers in place of the macOS tools, then waits
    // for the rows. The folder is shared by both inventory pictures in both appearances, and each
    // call writes the same bundles into it again.
    static QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString apps = home + QStringLiteral("/Applications");
    bundle(apps + QStringLiteral("/Safari.app"), QStringLiteral("Safari"), QStringLiteral("17.4.1"),
           QStringLiteral("com.apple.Safari"));
    bundle(apps + QStringLiteral("/Slack.app"), QStringLiteral("Slack"), QStringLiteral("4.38.125"),
           QStringLiteral("com.tinyspeck.slackmacgap"));
    bundle(home + QStringLiteral("/Downloads/OldTool.app"), QStringLiteral("OldTool"), QStringLiteral("1.2"),
           QStringLiteral("com.example.oldtool"));
    auto* runner = new GalleryRunner;
    // OldTool sits in Downloads, outside the one application folder given to the scanner, so it is
    // this Spotlight answer that names it.
    runner->answers[QStringLiteral("/usr/bin/mdfind")] = {
        home + QStringLiteral("/Downloads/OldTool.app\n"), {}, 0};
    // The three values are output, error output and exit status. codesign prints its details on
    // the error stream, so the text goes in the second place and the first stays empty.
    runner->answers[QStringLiteral("/usr/bin/codesign")] = {
        {},
        QStringLiteral(
            "Identifier=com.example\nAuthority=Developer ID Application: Example Corp (BQR82RBBHL)\n"
            "TeamIdentifier=BQR82RBBHL\n"),
        0};
    runner->answers[QStringLiteral("/usr/sbin/spctl")] = {
        {}, QStringLiteral("x: accepted\nsource=Notarized Developer ID\n"), 0};
    runner->answers[QStringLiteral("/usr/bin/lipo")] = {QStringLiteral("x86_64 arm64\n"), {}, 0};
    const QString old = home + QStringLiteral("/Downloads/OldTool.app");
    // These longer keys spell out the whole command for OldTool, while the bare program paths
    // above stand for the other apps. The picture thus has an unsigned, rejected, Intel-only app
    // beside signed universal ones. The statuses follow the tools: spctl exits with 3 when it
    // rejects something.
    runner->answers[QStringLiteral("/usr/bin/codesign -dvv ") + old] = {
        {}, old + QStringLiteral(": code object is not signed at all\n"), 1};
    runner->answers[QStringLiteral("/usr/sbin/spctl -a -vv -t exec ") + old] = {
        {}, old + QStringLiteral(": rejected\nsource=no usable signature\n"), 3};
    // lipo is asked about the executable rather than the bundle, so the end of this key must match
    // the file that bundle() created.
    runner->answers[QStringLiteral("/usr/bin/lipo -archs ") + old +
                    QStringLiteral("/Contents/MacOS/OldTool")] = {QStringLiteral("x86_64\n"), {}, 0};

    auto* page = new AppInventoryPage(GalleryTools::context(Tool::appInventory, runner));
    // The runner has no owner, so it is deleted when the page reports its end, by which time the
    // page's own destructor has finished with it.
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    // Has to come before the click below: it confines the scan to the made-up folders instead of
    // the scanner's usual places.
    page->scanner().setSourcesForTesting({apps}, home);
    page->setHomeForTesting(home);
    bool finished = false;
    // Connected before the scan is started, so the flag is set even if the scan finishes within
    // the click itself.
    const QMetaObject::Connection done = QObject::connect(&page->scanner(), &AppInventoryScan::finished, page,
                                                          [&finished] { finished = true; });
    page->findChild<QPushButton*>(QStringLiteral("inventory.scan"))->click();
    settle([&finished] { return finished; });
    // The slot writes to a local variable through a reference. The page lives on after this
    // function returns, so the connection must go first, or a later scan would write to a variable
    // that no longer exists.
    QObject::disconnect(done);
    // Typed once the rows have arrived, and in lower case although the bundle is named Slack.
    if (filtered)
        page->findChild<QLineEdit*>(QStringLiteral("inventory.search"))->setText(QStringLiteral("slack"));
    page->setMinimumSize(1000, 760);
    // The rows came after the first layout; let the nested layouts settle before the shot.
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// One store shared by the connections page and the picker. The statics are destroyed in the
// reverse of the order they were made in, so the store goes before the vault, the defaults and the
// folder it is built on; keep the declarations in this order.
JamfProConnections& galleryConnections() {
    static QTemporaryDir dir;
    static UserDefaults defaults(dir.filePath(QStringLiteral("picker.plist")));
    static NoVault vault;
    static JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    // The store outlives each picture, so without this test every further call would add the two
    // entries again.
    if (store.connections().isEmpty()) {
        store.add({QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
                   QStringLiteral("https://prod.example.com/"), QStringLiteral("client")});
        // The contrasting case to the first entry: no name, and a bare host in place of an https
        // address with a trailing slash.
        store.add({QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002"), QString(),
                   QStringLiteral("lab.jamfcloud.com"), QStringLiteral("client")});
    }
    return store;
}

QWidget* connectionsPage() {
    // Made only for its tool member, the catalogue entry. The page gets a second context with that
    // entry and with services whose connections are the gallery's own.
    ToolContext c = GalleryTools::context(Tool::jamfConnections, nullptr);
    GalleryTools tools;
    tools.connections = &galleryConnections();
    auto* page = new JamfConnectionsPage(ToolContext(tools.services(), c.tool));
    page->setMinimumSize(1000, 860);
    return page;
}

// Shows the picker on the same two entries as the connections page, pushed to the right by the
// stretch before it.
QWidget* connectionPicker() {
    JamfProConnections& store = galleryConnections();
    auto* w = new GlassBackdrop;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(24, 24, 24, 24);
    l->addStretch(1);
    l->addWidget(new JamfConnectionPicker(store));
    w->resize(520, 80);
    return w;
}

// Scripts one answer for each check, with a deliberate mix: FileVault on, the firewall off, and a
// custom System Integrity Protection setup that is neither plainly enabled nor disabled.
QWidget* securityPosture() {
    auto* runner = new GalleryRunner;
    runner->answers[QStringLiteral("/usr/bin/fdesetup")] = {QStringLiteral("FileVault is On.\n"), {}, 0};
    // csrutil is run for two different questions, so its keys include the arguments; the other
    // programs here need one answer each and are keyed by path.
    runner->answers[QStringLiteral("/usr/bin/csrutil status")] = {
        QStringLiteral(
            "System Integrity Protection status: unknown (Custom Configuration).\n\nConfiguration:\n"
            "\tKext Signing: enabled\n"),
        {},
        0};
    runner->answers[QStringLiteral("/usr/bin/csrutil authenticated-root status")] = {
        QStringLiteral("Authenticated Root status: enabled\n"), {}, 0};
    runner->answers[QStringLiteral("/usr/sbin/spctl")] = {QStringLiteral("assessments enabled\n"), {}, 0};
    runner->answers[QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw")] = {
        QStringLiteral("Firewall is disabled. (State = 0)\n"), {}, 0};
    runner->answers[QStringLiteral("/usr/sbin/system_profiler")] = {
        QStringLiteral("{\"SPiBridgeDataType\": [{\"ibridge_secure_boot\": \"Full Security\"}]}"), {}, 0};
    // sysadminctl reports on the error stream, hence the empty first value.
    runner->answers[QStringLiteral("/usr/sbin/sysadminctl")] = {
        {}, QStringLiteral("sysadminctl[812:4410] Secure token is ENABLED for user alice\n"), 0};
    // The factory returns a plain QWidget and the cast isn't checked at run time, so it holds only
    // as long as ToolPages::make() gives a SecurityPosturePage for this tool.
    auto* page = static_cast<SecurityPosturePage*>(GalleryTools::page(Tool::securityPosture, runner));
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    // Nothing here waits for the checked signal: the scripted answers have to be in by the end of
    // the event passes below for the rows to be filled.
    page->posture().run();
    page->setMinimumSize(1000, 860);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// This machine's real runner, where none of the macOS tools exist: every row says why
// it couldn't be checked.
QWidget* securityPostureUnchecked() {
    // This runner is the process's shared one, so it is not deleted with the page as the scripted
    // runners are.
    auto* page =
        static_cast<SecurityPosturePage*>(GalleryTools::page(Tool::securityPosture, &CommandRunner::shell()));
    page->setMinimumSize(1000, 860);
    page->show();
    QEventLoop loop;
    QObject::connect(&page->posture(), &SecurityPosture::checked, &loop, &QEventLoop::quit);
    page->posture().run();
    // If the checks ended within run(), the signal has already come, and quit() on a loop that
    // isn't running has no effect. Entering the loop then would wait for a signal that doesn't
    // come again.
    if (page->posture().running())
        loop.exec();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// A scan of empty application folders with the real runner (no mdfind here).
QWidget* appInventoryNone() {
    // A folder apart from the one in appInventory(), so none of the bundles written there can turn
    // up in this empty result.
    static QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/Applications"));
    auto* page = new AppInventoryPage(GalleryTools::context(Tool::appInventory, &CommandRunner::shell()));
    page->scanner().setSourcesForTesting({home + QStringLiteral("/Applications")}, home);
    page->setHomeForTesting(home);
    page->setMinimumSize(1000, 500);
    page->show();
    QEventLoop loop;
    QObject::connect(&page->scanner(), &AppInventoryScan::finished, &loop, &QEventLoop::quit);
    page->findChild<QPushButton*>(QStringLiteral("inventory.scan"))->click();
    // The same guard as for the posture checks: the loop is entered only while a scan is still
    // going on.
    if (page->scanner().scanning())
        loop.exec();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// The Wi-Fi debug test on a Desktop of its own: idle with no runs, or just started, with
// an earlier run of the other mode and the details typed.
QWidget* wifiRoamTest(bool started) {
    auto* dir = new QTemporaryDir; // kept for the gallery's run
    // New defaults for each picture, so details typed for the started view don't show up in the
    // idle one.
    auto* defaults = new UserDefaults(dir->filePath(QStringLiteral("wifi.plist")));
    // Where the page itself keeps its runs (the gallery's own Desktop), emptied for each picture.
    const QString root = WiFiRoam::root().toLocalFile().chopped(1);
    QDir(root).removeRecursively();
    auto* runner = new GalleryRunner;
    // Plays the part of the script run as root. It takes the run's folder from the command, from
    // root up to the next single quote, so '<root>/run1' gives <root>/run1; the command must
    // therefore hold the path in single quotes. It then creates that folder with a first Wi-Fi
    // reading and answers STARTED. root is captured by value because the runner keeps this
    // function after wifiRoamTest() has returned.
    runner->root = [root](const QString& command) {
        const qsizetype at = command.indexOf(root + u'/');
        const QString folder = command.mid(at, command.indexOf(u'\'', at) - at);
        QDir().mkpath(folder);
        QFile before(folder + QStringLiteral("/wdutil-before.txt"));
        if (before.open(QIODevice::WriteOnly))
            before.write("WIFI\n    SSID : Office\n    BSSID : 0c:11:22:33:44:55\n    RSSI : -61 dBm\n"
                         "    Channel : 6g37/160\n");
        return ShellResult{QStringLiteral("STARTED\n"), {}, 0};
    };
    ToolContext c = GalleryTools::context(Tool::wifiRoamTest, runner);
    GalleryTools tools;
    tools.runner = runner;
    tools.defaults = defaults;
    // The tool's entry comes from the first context; the runner and defaults come from these
    // services, which are built after both have been replaced.
    const ToolContext onDefaults(tools.services(), c.tool);
    WiFiRoamRun::Sources sources;
    // A fixed name keeps the picture the same whichever account runs the gallery.
    sources.userName = [] { return QStringLiteral("alex"); };
    auto* page = new WiFiRoamTestPage(onDefaults, sources);
    if (started) {
        // The earlier run is just an empty folder whose name ends in the Automatic mode; the run
        // started below uses the off mode. It has to be made after root has been emptied.
        QDir().mkpath(root + QStringLiteral("/20260104-0705-6E-Automatic"));
        for (const auto& [label, text] : {std::pair{"Location / walking path", "Lobby to conference room B"},
                                          {"Observed symptom", "Calls drop near the stairwell"}}) {
            // Fields are found by a fixed prefix and their label, such as "wifiroam.field.Observed
            // symptom". The labels must match the page's object names exactly, as the pointer is
            // used without a test.
            auto* field =
                page->findChild<QLineEdit*>(QStringLiteral("wifiroam.field.") + QString::fromUtf8(label));
            field->setText(QString::fromUtf8(text));
            // setText() emits textChanged but not textEdited, which Qt keeps for typing. Emitting
            // it by hand makes the page treat the text as entered by the user.
            emit field->textEdited(field->text());
        }
        // Read only after the fields are filled in, so the copy includes them. Only the mode is
        // changed before the whole set is written back; a copy taken earlier would put the old
        // details back.
        WiFiRoam::Details details = page->run().details();
        details.mode = WiFiRoam::Mode::off;
        page->run().setDetails(details);
        // start() is a coroutine. waitFor() runs the event loop until it has finished, so the page
        // is returned with the run already started.
        QCoro::waitFor(page->run().start());
    }
    page->setMinimumSize(1000, started ? 1180 : 900);
    return page;
}

// Views without a parameter are stored as they are; the two with a flag are wrapped once for each
// value, which gives each state its own name and pair of pictures.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-securityposture"), securityPosture);
    Gallery::add(QStringLiteral("tool-securityposture-unchecked"), securityPostureUnchecked);
    Gallery::add(QStringLiteral("tool-appinventory-none"), appInventoryNone);
    Gallery::add(QStringLiteral("jamf-connection-picker"), connectionPicker);
    Gallery::add(QStringLiteral("tool-jamfconnections"), connectionsPage);
    Gallery::add(QStringLiteral("tool-appinventory"), [] { return appInventory(false); });
    Gallery::add(QStringLiteral("tool-appinventory-search"), [] { return appInventory(true); });
    Gallery::add(QStringLiteral("tool-wifiroamtest"), [] { return wifiRoamTest(false); });
    Gallery::add(QStringLiteral("tool-wifiroamtest-started"), [] { return wifiRoamTest(true); });
    return true;
}();

} // namespace
