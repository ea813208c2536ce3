// ui_gallery <folder> [name-filter]: renders every registered view, light and
// dark, to <folder>/<name>-light.png and <folder>/<name>-dark.png.
#include "Gallery.h"

#include "app/AppUpdater.h"
#include "app/PlumoraApp.h"
#include "app/main/Composition.h"
#include "look/AppPalette.h"
#include "look/AppStyle.h"
#include "look/Tokens.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace Gallery {
QList<Entry>& entries() {
    static QList<Entry> list;
    return list;
}
bool add(const QString& name, std::function<QWidget*()> make) {
    entries().append({name, std::move(make)});
    return true;
}
namespace {
PlumoraApp* galleryApp = nullptr;
}
PlumoraApp& app() {
    return *galleryApp;
}
void setApp(PlumoraApp* app) {
    galleryApp = app;
}
} // namespace Gallery

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The views read and write the standard user defaults: the gallery's are its
    // own, in a folder that goes away with it, never the developer's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Views that save for the user (a table of uploaded icons) write to a Desktop of
    // the gallery's own, in that folder too.
    QDir(config.path()).mkpath(QStringLiteral("Desktop"));
    QFile dirs(QDir(config.path()).filePath(QStringLiteral("user-dirs.dirs")));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DESKTOP_DIR=\"" +
                   QFile::encodeName(QDir(config.path()).filePath(QStringLiteral("Desktop"))) + "\"\n");
    dirs.close();
    QApplication qtApp(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Under the application's own style, as Plumora draws its windows.
    if (AppStyle* style = AppStyle::following(QApplication::style()))
        QApplication::setStyle(style);
    Tokens::useSystemFontForTheApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_gallery <output folder> [name filter]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    PlumoraApp app({JamfProConnections::shared(), AppUpdater::shared(), FilePanels::system(),
                    Composition::projectWindows()});
    Gallery::setApp(&app);
    int written = 0;
    for (const Gallery::Entry& entry : Gallery::entries()) {
        if (!filter.isEmpty() && !entry.name.contains(filter))
            continue;
        for (bool dark : {false, true}) {
            QApplication::setPalette(AppPalette::forAppearance(dark));
            QWidget* w = entry.make();
            w->show();
            w->resize(w->sizeHint().expandedTo(w->minimumSize()));
            QApplication::processEvents();
            const QString file = out.filePath(entry.name + (dark ? "-dark.png" : "-light.png"));
            w->grab().save(file);
            std::printf("%s\n", qPrintable(file));
            delete w;
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
