// Profile helper tool pages.
#include "Gallery.h"
#include "GalleryRunner.h"
#include "GalleryTools.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "toolkit/ToolContext.h"
#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/ApprovedNotificationsPage.h"
#include "tools/profile_helpers/pages/BackgroundItemsPage.h"
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"
#include "tools/profile_helpers/pages/ShowMeYourIDPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Builds a small app bundle on disk and scripts codesign's answers for it, so the page can inspect
// a signed app that isn't installed. The bundle and answers are prepared even when `loaded` is
// false; the page is then simply never pointed at them.
QWidget* showMeYourID(bool loaded) {
    // Static, so the bundle stays on disk after this function returns and the page can still read
    // from it. Later calls write the same files again, and the directory is removed at exit.
    static QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("WorkSuite.app"));
    // Creates the missing parents as well, so Contents already exists when Info.plist is written
    // into it.
    QDir().mkpath(app + QStringLiteral("/Contents/Resources"));
    QImage icon(128, 128, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill, the area around the rounded square
    // would show garbage.
    icon.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved. The square spans 8 to 120 of
        // 128 pixels, leaving an equal margin of 8, and the circle spans 40 to 88, so both are
        // centred on 64.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x0A, 0x84, 0xFF));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(40, 40, 48, 48));
    }
    icon.save(app + QStringLiteral("/Contents/Resources/AppIcon.png"));
    QFile info(app + QStringLiteral("/Contents/Info.plist"));
    if (info.open(QIODevice::WriteOnly))
        info.write(
            PlistCodec::encodeData(ConfigValue(ConfigDict{{"CFBundleDisplayName", "WorkSuite"},
                                                          {"CFBundleShortVersionString", "5.2.1"},
                                                          {"CFBundleIdentifier", "lk.worksuite.desktop"},
                                                          {"CFBundleIconFile", "AppIcon.png"}})));
    // Closing flushes the buffered data, so the page finds a complete Info.plist when it loads the
    // bundle below.
    info.close();
    auto* runner = new GalleryRunner;
    // The key is the command line including the bundle path. The text goes in the second field,
    // the error output, because that is where codesign prints its -dvv details.
    runner->answers[QStringLiteral("/usr/bin/codesign -dvv ") + app] = {
        {},
        QStringLiteral("Executable=%1/Contents/MacOS/WorkSuite\nIdentifier=lk.worksuite.desktop\n"
                       "Format=app bundle with Mach-O universal (x86_64 arm64)\n"
                       "Authority=Developer ID Application: WorkSuite Ltd (ABCDE12345)\n"
                       "Authority=Developer ID Certification Authority\nAuthority=Apple Root CA\n"
                       "TeamIdentifier=ABCDE12345\n")
            .arg(app),
        0};
    // The designated requirement goes in the first field, as codesign prints it to standard
    // output. Its identifier and team match the signature details above and the bundle identifier
    // in Info.plist; change them together.
    runner->answers[QStringLiteral("/usr/bin/codesign -d -r- ") + app] = {
        QStringLiteral("designated => identifier \"lk.worksuite.desktop\" and anchor apple generic and "
                       "certificate leaf[subject.OU] = ABCDE12345\n"),
        {},
        0};
    // The cast is unchecked, so the page type has to be the one GalleryTools makes for this Tool
    // value.
    auto* page = static_cast<ShowMeYourIDPage*>(GalleryTools::page(Tool::showMeYourID, runner));
    // The page works with the runner but doesn't delete it here. `destroyed` is emitted from the
    // QObject base destructor, after the page's own members and child widgets are gone, so the
    // runner outlasts anything in the page that may still use it.
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    if (loaded) {
        QEventLoop loop;
        // Connected before load() is called, so the signal can't be missed once the loop is
        // running.
        QObject::connect(page, &ShowMeYourIDPage::loaded, &loop, &QEventLoop::quit);
        // Gives up after three seconds, so a load that never reports back can't hang the gallery.
        // The loop is the timer's context, so a late timeout does nothing once the loop is gone.
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        page->load(app);
        // If load() has already delivered its result, the signal has passed, and quitting a loop
        // that hasn't started has no effect. Entering it then would wait out the full three
        // seconds.
        if (!page->info())
            loop.exec();
    }
    page->setMinimumSize(1000, loaded ? 760 : 420);
    page->show();
    // Several rounds, because handling the show and layout events can post new ones.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// An installed app the builder inspects: its Info.plist, and codesign's answers for it.
QString galleryApp(const QTemporaryDir& dir, GalleryRunner& runner, const QString& name,
                   const QString& bundleID, bool signed_) {
    // The returned path is also part of the answer keys, so the caller must pass on exactly this
    // string for the scripted codesign results to be found.
    const QString app = dir.filePath(name + QStringLiteral(".app"));
    QDir().mkpath(app + QStringLiteral("/Contents"));
    // There is no explicit close: the file is flushed and closed when it goes out of scope at the
    // return, before the caller hands the path to the model.
    QFile info(app + QStringLiteral("/Contents/Info.plist"));
    if (info.open(QIODevice::WriteOnly))
        info.write(PlistCodec::encodeData(
            ConfigValue(ConfigDict{{"CFBundleName", name}, {"CFBundleIdentifier", bundleID}})));
    if (signed_) {
        runner.answers[QStringLiteral("/usr/bin/codesign -dvv ") + app] = {
            {}, QStringLiteral("Identifier=%1\nTeamIdentifier=ABCDE12345\n").arg(bundleID), 0};
        runner.answers[QStringLiteral("/usr/bin/codesign -d -r- ") + app] = {
            QStringLiteral("designated => identifier \"%1\" and anchor apple generic and certificate "
                           "leaf[subject.OU] = ABCDE12345\n")
                .arg(bundleID),
            {},
            0};
    } else {
        // For an unsigned app both commands fail alike, with empty output, the message in the
        // error text and exit status 1.
        runner.answers[QStringLiteral("/usr/bin/codesign -dvv ") + app] = {
            {}, app + QStringLiteral(": code object is not signed at all"), 1};
        runner.answers[QStringLiteral("/usr/bin/codesign -d -r- ") + app] = {
            {}, app + QStringLiteral(": code object is not signed at all"), 1};
    }
    return app;
}

QWidget* payloadBuilder(PayloadBuilder::Kind kind, PayloadBuilder::OutputFormat format, bool withApps) {
    // Shared by all entries built here and kept until exit, so the app bundles remain readable
    // while a page is open.
    static QTemporaryDir dir;
    auto* runner = new GalleryRunner;
    // As the tools window makes it: with the Send to Jamf card below the output.
    auto* page = static_cast<PayloadBuilderPage*>(GalleryTools::page(Tool::payloadBuilder, runner));
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    PayloadBuilderModel& model = page->model();
    if (withApps) {
        // Makes one signed and one unsigned app. Their codesign answers are in the runner before
        // the model is asked to add the paths.
        const QStringList apps{
            galleryApp(dir, *runner, QStringLiteral("WorkSuite"), QStringLiteral("lk.worksuite.desktop"),
                       true),
            galleryApp(dir, *runner, QStringLiteral("Leser"), QStringLiteral("de.example.leser"), false)};
        model.add(apps);
        QEventLoop loop;
        QTimer poll;
        // Apps turn up in the model's state some time after add(), so the state is checked every
        // 10 ms until both are there, for at most three seconds. The lambda may capture by
        // reference because the timer is destroyed before the loop and the path list.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (model.state().apps.size() == apps.size())
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        // Takes whichever app the model lists first. value(0) gives a default entry, not an
        // invalid access, if the wait above ran out with no app added.
        const QString first = model.state().apps.value(0).id;
        model.setGrant(first, QStringLiteral("SystemPolicyAllFiles"), Grant::allow);
        model.setGrant(first, QStringLiteral("Camera"), Grant::deny);
        model.setPrivacyValue(first, QStringLiteral("Location"), QStringLiteral("WhileUsing"));
        if (kind != PayloadBuilder::Kind::pppc)
            model.addBundleID(QStringLiteral("com.example.daemon"));
        if (kind == PayloadBuilder::Kind::loginItems) {
            // The rule has to be added before first() is called, since that needs a non-empty
            // list. `rule` is a copy, so the edits reach the model only through
            // updateManualRule().
            model.addManualRule();
            ManualLoginRule rule = model.state().manualRules.first();
            rule.value = QStringLiteral("com.example.helper.agent");
            rule.comment = QStringLiteral("Update agent");
            model.updateManualRule(rule);
        }
        model.setLegacyURL(QStringLiteral("http://example.com/profile.mobileconfig"));
    }
    // Applied after the edits, and also for the page without apps, so each entry ends on the kind
    // and format it asked for.
    model.setKind(kind);
    model.setFormat(format);
    page->setMinimumSize(1000, format == PayloadBuilder::OutputFormat::declaration ? 2300 : 1500);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// Sample listing with one section per user ID; the 501 section goes with the ID set in
// backgroundItems(). The bracketed words and the hex values have to agree: enabled is 0x1, allowed
// 0x2 and notified 0x8, so [enabled, allowed, notified] is 0xb and [disabled, allowed, notified]
// is 0xa. The first record has no developer name or team. Spaces and line breaks in the raw string
// are part of the text.
const char* const dumpbtm = R"(========================
 Records for UID -2 : FFFFEEEE-DDDD-CCCC-BBBB-AAAAFFFFFFFE
========================

 #1:
                 UUID: 11111111-2222-3333-4444-555555555555
                 Name: exampled
       Developer Name: (null)
                 Type: legacy daemon (0x10010)
          Disposition: [enabled, disallowed, notified] (0x9)
           Identifier: 16.com.example.daemon

========================
 Records for UID 501 : 7E868DFC-65F6-41BD-8EBA-9DDA89CA4353
========================

 #1:
                 Name: 1Password
       Developer Name: AgileBits Inc.
      Team Identifier: 2BUA8C4S2C
                 Type: app (0x2)
          Disposition: [enabled, allowed, notified] (0xb)
           Identifier: 2.com.1password.1password

 #2:
                 Name: backup
       Developer Name: Example Corp
      Team Identifier: ABCDE12345
                 Type: legacy agent (0x10008)
          Disposition: [disabled, allowed, notified] (0xa)
           Identifier: 8.com.example.backup
)";

QWidget* backgroundItems(bool loaded, bool failed) {
    auto* runner = new GalleryRunner;
    // Gives the same answer to whatever command is run as root. `failed` is captured by value
    // because the handler is called after this function's arguments may be gone. The failing
    // answer has no output, just a message and a negative status.
    runner->root = [failed](const QString&) {
        return failed ? ShellResult{{}, QStringLiteral("Cancelled: the admin helper isn't turned on."), -128}
                      : ShellResult{QString::fromUtf8(dumpbtm), {}, 0};
    };
    auto* page = static_cast<BackgroundItemsPage*>(GalleryTools::page(Tool::backgroundItems, runner));
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    // Fixes the user to the one in the sample listing before loading, so the page doesn't depend
    // on who runs the gallery.
    page->setUserIDForTesting(501);
    if (loaded) {
        QEventLoop loop;
        QObject::connect(page, &BackgroundItemsPage::loaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        page->load();
        // Waits only while a load is still under way; if it ended inside load(), its signal has
        // already gone out and the loop would sit until the timeout.
        if (page->isRunning())
            loop.exec();
    }
    page->setMinimumSize(1000, 760);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

QWidget* approvedNotifications(bool loaded) {
    static QTemporaryDir home;
    auto* page = static_cast<ApprovedNotificationsPage*>(GalleryTools::page(Tool::notifications));
    if (loaded) {
        const QString folder = home.filePath(QStringLiteral("Library/Preferences"));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/com.apple.ncprefs.plist"));
        // The three apps cover the possible gaps: one has both "auth" and "flags", one has just
        // "flags" and one just "auth".
        if (file.open(QIODevice::WriteOnly))
            file.write(PlistCodec::encodeData(ConfigValue(ConfigDict{
                {"apps", ConfigArray{ConfigDict{{"bundle-id", "us.zoom.xos"}, {"auth", 7}, {"flags", 0x2A1E}},
                                     ConfigDict{{"bundle-id", "com.tinyspeck.slackmacgap"}, {"flags", 8206}},
                                     ConfigDict{{"bundle-id", "com.apple.Music"}, {"auth", 5}}}}})));
        file.close();
        // Replaces the search for installed apps, so the page looks the same on any machine: one
        // app resolves to a path and the other two are reported as not found. It has to be set
        // before load().
        page->setAppLookupForTesting([](const QString& id) -> std::optional<QString> {
            if (id == QLatin1String("us.zoom.xos"))
                return QStringLiteral("/Applications/zoom.us.app");
            return std::nullopt;
        });
        const QByteArray realHome = qgetenv("HOME");
        // HOME is redirected just for the load, so that the page reads the sample file and not the
        // settings of the person running the gallery. The variable belongs to the whole process,
        // so it is put back at once; anything read after load() returns sees the real home again.
        qputenv("HOME", home.path().toLocal8Bit());
        page->load();
        qputenv("HOME", realHome);
    }
    page->setMinimumSize(1000, 640);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

// Registration happens as a side effect of initialising this constant. The lambdas capture
// nothing, and pages, runners and sample files are created only when an entry is opened.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-backgrounditems-empty"), [] { return backgroundItems(false, false); });
    Gallery::add(QStringLiteral("tool-backgrounditems"), [] { return backgroundItems(true, false); });
    Gallery::add(QStringLiteral("tool-backgrounditems-failed"), [] { return backgroundItems(true, true); });
    Gallery::add(QStringLiteral("tool-notifications-empty"), [] { return approvedNotifications(false); });
    Gallery::add(QStringLiteral("tool-notifications"), [] { return approvedNotifications(true); });
    using Kind = PayloadBuilder::Kind;
    using Format = PayloadBuilder::OutputFormat;
    Gallery::add(QStringLiteral("tool-payloadbuilder-empty"),
                 [] { return payloadBuilder(Kind::pppc, Format::profile, false); });
    // The four filled builder entries use the same two apps and differ in kind and format, which
    // also decide the extra rules and the page height.
    Gallery::add(QStringLiteral("tool-payloadbuilder-pppc"),
                 [] { return payloadBuilder(Kind::pppc, Format::profile, true); });
    Gallery::add(QStringLiteral("tool-payloadbuilder-pppc-declaration"),
                 [] { return payloadBuilder(Kind::pppc, Format::declaration, true); });
    Gallery::add(QStringLiteral("tool-payloadbuilder-loginitems"),
                 [] { return payloadBuilder(Kind::loginItems, Format::declaration, true); });
    Gallery::add(QStringLiteral("tool-payloadbuilder-notifications"),
                 [] { return payloadBuilder(Kind::notifications, Format::profile, true); });
    Gallery::add(QStringLiteral("tool-showmeyourid-empty"), [] { return showMeYourID(false); });
    Gallery::add(QStringLiteral("tool-showmeyourid"), [] { return showMeYourID(true); });
    return true;
}();

} // namespace
