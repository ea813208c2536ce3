#pragma once

#include "AppCommands.h"
#include "DocumentController.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AppDelegate;
class AppUpdater;
class DocumentController;
class FilePanels;
class ProjectReading;
class JamfProConnections;
struct ImportProfileResult;

// The application object: switches window restoration off, owns the delegate
// and the document controller, and declares the windows: "home" (sized to its
// content, centred), "tools" (1120 × 760, at least 820 × 560), one project
// window per document (1600 × 960, at least 1400 × 800) and "settings".
class PlumoraApp : public QObject, public AppCommands {
    Q_OBJECT
public:
    static constexpr QSize toolsDefaultSize{1120, 760};
    static constexpr QSize toolsMinimumSize{820, 560};

    // What the application's own windows work with, made by the composition root
    // and outliving the application object.
    struct Inputs {
        // The saved Jamf Pro connections the home window picks a recent project's server from.
        JamfProConnections& connections;
        // The updater behind every window's "Check for Updates…".
        AppUpdater& updater;
        // The open and save panels of the projects and of the import.
        FilePanels& panels;
        // The window of each open project (the composition root's project window).
        DocumentController::WindowMaker projectWindows;
    };

    explicit PlumoraApp(Inputs inputs, QObject* parent = nullptr);
    ~PlumoraApp() override;

    DocumentController& documents() const override { return *m_documents; }
    AppUpdater& updater() const override { return m_inputs.updater; }
    AppDelegate& delegate() const { return *m_delegate; }

    // Opens the window with that identifier ("home", "tools", "settings"), or
    // brings the open one forward.
    QWidget* openWindow(const QString& identifier) override;
    // Closes the window with that identifier, when open.
    void dismissWindow(const QString& identifier) override;
    QWidget* window(const QString& identifier) const;

    // What fills the tools and settings windows, given by the composition root;
    // without one, a placeholder is shown.
    using ContentFactory = std::function<QWidget*()>;
    void setContentFactory(const QString& identifier, ContentFactory factory);

    // The mascot: applied to every home, tools and project window when it is
    // created (never to the settings window).
    using WindowDecorator = std::function<void(QWidget* window)>;
    static void setMascotDecorator(WindowDecorator decorator);
    void decorateWindow(QWidget* window) override;
    void connectPathSwitcher(PathSwitcher* switcher) override;

    // Launch: the home window (the tools window when set to start in the tools),
    // an untitled project when the delegate asks for one, then the delegate's
    // launch steps; the given project files are read meanwhile off the GUI
    // thread and open after that first window's first frame (a reading of one already
    // started is taken over).
    void launch(const QStringList& files = {}, const QList<ProjectReading>& started = {});
    // Closes every project (asking for modified ones), then the windows; false when cancelled.
    bool quit() override;
    // The last visible window has closed. A path switch orders windows out
    // rather than closing them, so projects may still be open, hidden: each
    // is closed (asking when modified) before the application quits, and a
    // cancelled one comes back to the front.
    void lastWindowClosed();

    // A profile import goes to the front project window only; with none open,
    // a new project opens and receives it.
    void routeImport(const ImportProfileResult& result);

private:
    QWidget* createWindow(const QString& identifier);
    QWidget* homeView();

    Inputs m_inputs;
    std::unique_ptr<DocumentController> m_documents;
    QHash<QString, ContentFactory> m_contents;
    std::unique_ptr<AppDelegate> m_delegate;
    QHash<QString, QPointer<QWidget>> m_windows;
};
