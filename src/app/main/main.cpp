#include "Composition.h"
#include "app/AdminHelperSheet.h"
#include "app/AppDelegate.h"
#include "app/AppUpdater.h"
#include "app/CrashReporting.h"
#include "app/CrashReportsQuestion.h"
#include "app/DocumentController.h"
#include "app/HomeView.h"
#include "app/LaunchSelfTest.h"
#include "app/PlumoraApp.h"
#include "app/PobbinVisits.h"
#include "app/ProjectWindow.h"
#include "app/SettingsView.h"
#include "app/WindowId.h"
#include "exec/AdminHelperSelfTest.h"
#include "look/AppPalette.h"
#include "look/AppResources.h"
#include "look/AppStyle.h"
#include "look/Tokens.h"
#include "platform/PrivateFolder.h"
#include "services/JamfProConnections.h"
#include "services/KeychainSelfTest.h"
#include "services/KeychainStore.h"
#include "toolkit/FilePanels.h"
#include "tools/shell/BuiltInToolCatalogue.h"
#include "tools/shell/Scratchpad.h"

#include "exec/AdminHelper.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#ifdef __linux__
#include <sys/prctl.h>
#endif

int main(int argc, char** argv) {
#ifdef __linux__
    // The root helper runs what this process asks for: from here on no other process of the
    // user may attach to it, read its memory or take its place in a conversation with the
    // helper (what ran before this line, the loader included, is beyond its reach).
    ::prctl(PR_SET_DUMPABLE, 0);
    // The helper serves only a process whose executable memory all maps trusted files;
    // compiled regular expressions would be code in anonymous memory.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    // Secrets for root commands that a copy of the application which ended early left
    // behind go first, now that no other process can look on and patterns run without JIT.
    PrivateFolder::sweepStaleSecrets();
    // Project files given on the command line (the desktop entry's %f) are read from the
    // first moment: a large one takes longer than everything before the first window.
    const auto givenFiles = [](const QStringList& args) {
        QStringList files;
        for (const QString& arg : args)
            if (!arg.startsWith(QLatin1Char('-')) && QFileInfo(arg).isFile())
                files.append(arg);
        return files;
    };
    QList<ProjectReading> reading;
    {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        for (const QString& file : givenFiles(args))
            reading.append(ProjectReading::start(file));
    }
    QApplication::setApplicationName(QStringLiteral("Plumora"));
    QApplication::setOrganizationName(QStringLiteral("Brisvale"));
    QApplication::setOrganizationDomain(QStringLiteral("brisvale.com"));
    QApplication::setDesktopFileName(QStringLiteral("com.brisvale.Plumora"));
    QApplication qtApp(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tessellon"));
    // The desktop's style, its overflow icons made when first shown rather than with each menu bar.
    if (AppStyle* style = AppStyle::following(QApplication::style()))
        QApplication::setStyle(style);
    // The desktop's palette says light or dark; ours of that appearance sets every role,
    // so no control draws with a role the desktop left at the style's light default.
    QApplication::setPalette(AppPalette::following(QApplication::palette()));
    Tokens::useSystemFontForTheApplication();
    // Every window carries the application icon (title bars, task switchers); installed,
    // the desktop finds the same icon in the hicolor theme by the desktop entry's name.
    AppResources::init();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));

    // Launch services of the other layers, run by the delegate in this order.
    AppDelegate::LaunchServices services;
    services.keychainSelfTest = [] { KeychainSelfTest::runIfAsked(KeychainStore::shared()); };
    services.helperSelfTest = [] { AdminHelperSelfTest::runIfRequested(AdminHelper::shared()); };
    // Starts only after the user's yes (Defaults::sendCrashReports).
    services.crashReporting = [] { CrashReporting::start(); };
    AppDelegate::setLaunchServices(services);
    HomeView::setSheetOnAppear(&CrashReportsQuestion::askIfUndecided);
    PlumoraApp::setMascotDecorator([](QWidget* window) { pobbinVisits(window); });
    // Tool pages name their tools through the built-in catalogue.
    BuiltInToolCatalogue::install();

    PlumoraApp app({JamfProConnections::shared(), AppUpdater::shared(), FilePanels::system(),
                    Composition::projectWindows()});
    app.setContentFactory(WindowId::tools, [&app] { return Composition::toolsContent(app); });
    app.setContentFactory(WindowId::settings, [] { return new SettingsView(JamfProConnections::shared()); });
    // The helper's approval sheet comes up on the tools window (where root commands
    // start), else on the window in front, whenever a root command waits for it.
    AdminHelperSheetPresenter approval(AdminHelper::shared(), [&app]() -> QWidget* {
        if (QWidget* tools = app.window(WindowId::tools))
            return tools;
        return QApplication::activeWindow();
    });
    // They open at launch: the arguments as the application took them, Qt's own options gone.
    app.launch(givenFiles(QApplication::arguments().mid(1)), reading);
    LaunchSelfTest::runIfAsked(app);
    return qtApp.exec();
}
