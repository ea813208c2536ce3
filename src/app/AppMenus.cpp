#include "AppMenus.h"

#include "AppCommands.h"
#include "DocumentController.h"
#include "HomeView.h"
#include "ImportCommands.h"
#include "PlumoraDocument.h"
#include "TextCommands.h"
#include "UpdateCommands.h"
#include "app/WindowId.h"

#include "platform/NotificationBus.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

namespace AppMenus {

namespace {

QAction* add(QMenu* menu, const QString& text, const QKeySequence& keys, const QString& name) {
    QAction* a = menu->addAction(text);
    if (!keys.isEmpty())
        a->setShortcut(keys);
    a->setObjectName(name);
    return a;
}

PlumoraDocument* documentOf(AppCommands& app, QMainWindow* window) {
    return app.documents().documentFor(window);
}

} // namespace

void install(QMainWindow* window, AppCommands& app) {
    AppCommands* commands = &app;
    QMenuBar* bar = window->menuBar();
    QPointer<QMainWindow> w(window);

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QObject::connect(add(file, QStringLiteral("New"), QKeySequence::New, QStringLiteral("menu.new")),
                     &QAction::triggered, window, [commands] { commands->documents().newDocument(); });
    QObject::connect(add(file, QStringLiteral("Open…"), QKeySequence::Open, QStringLiteral("menu.open")),
                     &QAction::triggered, window, [commands] { commands->documents().openWithPanel(); });
    QMenu* recent = file->addMenu(QStringLiteral("Open Recent"));
    recent->setObjectName(QStringLiteral("menu.openRecent"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, commands] {
        recent->clear();
        const QStringList paths = commands->documents().recentDocumentPaths();
        for (const QString& path : paths) {
            QAction* a = recent->addAction(QFileInfo(path).fileName());
            QObject::connect(a, &QAction::triggered, recent,
                             [path, commands] { commands->documents().openDocument(path, true); });
        }
        if (!paths.isEmpty())
            recent->addSeparator();
        QAction* clear = recent->addAction(QStringLiteral("Clear Menu"));
        clear->setEnabled(!paths.isEmpty());
        QObject::connect(clear, &QAction::triggered, recent,
                         [commands] { commands->documents().clearRecents(); });
    });
    file->addSeparator();
    QObject::connect(add(file, QStringLiteral("Close"), QKeySequence::Close, QStringLiteral("menu.close")),
                     &QAction::triggered, window, [w] {
                         if (w)
                             w->close();
                     });
    const bool isProject =
        documentOf(app, window) != nullptr || window->objectName() == QLatin1String("project");
    QAction* save = add(file, QStringLiteral("Save"), QKeySequence::Save, QStringLiteral("menu.save"));
    QAction* saveAs = add(file, QStringLiteral("Save As…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                          QStringLiteral("menu.saveAs"));
    save->setEnabled(isProject);
    saveAs->setEnabled(isProject);
    QObject::connect(save, &QAction::triggered, window, [w, commands] {
        if (w)
            commands->documents().save(documentOf(*commands, w));
    });
    QObject::connect(saveAs, &QAction::triggered, window, [w, commands] {
        if (w)
            commands->documents().saveAs(documentOf(*commands, w));
    });
    file->addSeparator();
    QObject::connect(add(file, QStringLiteral("Import Profile…"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
                         QStringLiteral("menu.importProfile")),
                     &QAction::triggered, window,
                     [w, commands] { ImportCommands::runImportPanel(commands->documents().panels(), w); });
    QObject::connect(add(file, QStringLiteral("Export…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                         QStringLiteral("menu.export")),
                     &QAction::triggered, window, [] { ImportCommands::runExport(); });
    file->addSeparator();
    QObject::connect(add(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                         QStringLiteral("menu.settings")),
                     &QAction::triggered, window, [commands] { commands->openWindow(WindowId::settings); });
    QAction* quit =
        add(file, QStringLiteral("Quit Tessellon"), QKeySequence::Quit, QStringLiteral("menu.quit"));
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, window, [commands] { commands->quit(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    // The standard text commands act on the text field that has the focus.
    const struct {
        const char* text;
        QKeySequence::StandardKey keys;
        const char* name;
        const char* slot;
    } textCommands[] = {{"Undo", QKeySequence::Undo, "menu.undo", "undo"},
                        {"Redo", QKeySequence::Redo, "menu.redo", "redo"},
                        {"Cut", QKeySequence::Cut, "menu.cut", "cut"},
                        {"Copy", QKeySequence::Copy, "menu.copy", "copy"},
                        {"Paste", QKeySequence::Paste, "menu.paste", "paste"},
                        {"Select All", QKeySequence::SelectAll, "menu.selectAll", "selectAll"}};
    for (const auto& command : textCommands) {
        if (command.keys == QKeySequence::Cut)
            edit->addSeparator();
        QAction* a = add(edit, QString::fromLatin1(command.text), QKeySequence(command.keys),
                         QString::fromLatin1(command.name));
        const char* slot = command.slot;
        QObject::connect(a, &QAction::triggered, window, [slot] { TextCommands::apply(slot); });
    }
    edit->addSeparator();
    QObject::connect(add(edit, QStringLiteral("Duplicate Item"), QKeySequence(Qt::CTRL | Qt::Key_D),
                         QStringLiteral("menu.duplicateItem")),
                     &QAction::triggered, window,
                     [] { emit NotificationBus::shared().duplicateSelectedItem(); });
    QObject::connect(add(edit, QStringLiteral("Move Item Up"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up),
                         QStringLiteral("menu.moveItemUp")),
                     &QAction::triggered, window,
                     [] { emit NotificationBus::shared().moveSelectedItemUp(); });
    QObject::connect(
        add(edit, QStringLiteral("Move Item Down"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down),
            QStringLiteral("menu.moveItemDown")),
        &QAction::triggered, window, [] { emit NotificationBus::shared().moveSelectedItemDown(); });

    QMenu* windowMenu = bar->addMenu(QStringLiteral("&Window"));
    QObject::connect(add(windowMenu, QStringLiteral("Home"), QKeySequence(Qt::CTRL | Qt::Key_0),
                         QStringLiteral("menu.home")),
                     &QAction::triggered, window, [commands] { commands->openWindow(WindowId::home); });
    QObject::connect(add(windowMenu, QStringLiteral("Tools"), QKeySequence(Qt::CTRL | Qt::Key_1),
                         QStringLiteral("menu.tools")),
                     &QAction::triggered, window, [commands] { commands->openWindow(WindowId::tools); });
    QObject::connect(add(windowMenu, QStringLiteral("New Ondrel Project"), QKeySequence(Qt::CTRL | Qt::Key_2),
                         QStringLiteral("menu.newOndrelProject")),
                     &QAction::triggered, window, [commands] { commands->documents().newDocument(); });
    windowMenu->addSeparator();

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    // The tools window's welcome screen, on request (the tools window opens first).
    QObject::connect(add(help, QStringLiteral("Getting Started"), {}, QStringLiteral("menu.gettingStarted")),
                     &QAction::triggered, window, [commands] {
                         commands->openWindow(WindowId::tools);
                         emit NotificationBus::shared().showWelcome();
                     });
    // Enabled only while an updater says a check may start; on Linux there is
    // none (updates come from the package manager), so it stays disabled.
    help->addAction(UpdateCommands::makeAction(commands->updater(), help));
    QAction* about = add(help, QStringLiteral("About Tessellon"), {}, QStringLiteral("menu.about"));
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, window, [w] {
        QMessageBox::about(
            w, QStringLiteral("About Tessellon"),
            QStringLiteral("Tessellon\n") + HomeView::versionText() +
                QStringLiteral("\n\nTools and the Ondrel profile editor for Mac administrators."));
    });
}

} // namespace AppMenus
