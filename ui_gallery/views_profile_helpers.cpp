// Profile helper tool pages.
#include "Gallery.h"
#include "GalleryRunner.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "tools/profile_helpers/ShowMeYourIDPage.h"
#include "widgets/ToolContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

ToolContext showMeYourIDContext(CommandRunner* runner) {
    ToolContext c;
    c.tool.id = QStringLiteral("showMeYourID");
    c.tool.title = QStringLiteral("Show Me Your ID");
    c.tool.blurb = QStringLiteral("Drop an app to get its bundle ID, Team ID, signature and icon.");
    c.tool.symbol = QStringLiteral("person.text.rectangle");
    c.tool.groupTitle = QStringLiteral("Profile Helpers");
    c.commandRunner = runner;
    return c;
}

QWidget* showMeYourID(bool loaded) {
    static QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("WorkSuite.app"));
    QDir().mkpath(app + QStringLiteral("/Contents/Resources"));
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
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
    info.close();
    auto* runner = new GalleryRunner;
    runner->answers[QStringLiteral("/usr/bin/codesign -dvv ") + app] = {
        {},
        QStringLiteral("Executable=%1/Contents/MacOS/WorkSuite\nIdentifier=lk.worksuite.desktop\n"
                       "Format=app bundle with Mach-O universal (x86_64 arm64)\n"
                       "Authority=Developer ID Application: WorkSuite Ltd (ABCDE12345)\n"
                       "Authority=Developer ID Certification Authority\nAuthority=Apple Root CA\n"
                       "TeamIdentifier=ABCDE12345\n")
            .arg(app),
        0};
    runner->answers[QStringLiteral("/usr/bin/codesign -d -r- ") + app] = {
        QStringLiteral("designated => identifier \"lk.worksuite.desktop\" and anchor apple generic and "
                       "certificate leaf[subject.OU] = ABCDE12345\n"),
        {},
        0};
    auto* page = new ShowMeYourIDPage(showMeYourIDContext(runner));
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    if (loaded) {
        QEventLoop loop;
        QObject::connect(page, &ShowMeYourIDPage::loaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        page->load(app);
        if (!page->info())
            loop.exec();
    }
    page->setMinimumSize(1000, loaded ? 760 : 420);
    page->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return page;
}

const bool registered = [] {
    Gallery::add(QStringLiteral("tool-showmeyourid-empty"), [] { return showMeYourID(false); });
    Gallery::add(QStringLiteral("tool-showmeyourid"), [] { return showMeYourID(true); });
    return true;
}();

} // namespace
