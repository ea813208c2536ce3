#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppCommands;
class FilePanels;
class PlumoraDocument;

// The open Ondrel projects and their windows: new, open, save, save as,
// recent documents and close. A changed project is never closed or replaced
// without asking.
// A project file's reading and decoding on a worker thread, started as soon as the program
// runs, before the application object and its document controller exist: openInBackground
// takes it over instead of starting its own.
class ProjectReading {
public:
    static ProjectReading start(const QString& path);
    const QString& path() const { return m_path; } // its clean absolute form
    bool finished() const { return m_future.isFinished(); }

private:
    friend class DocumentController;
    struct Read;
    QString m_path;
    QFuture<std::shared_ptr<Read>> m_future;
};

class DocumentController : public QObject {
    Q_OBJECT
public:
    enum class SaveAnswer { save, discard, cancel };
    // What to do when the project file was changed by someone else since it
    // was opened or last saved.
    enum class ConflictAnswer { overwrite, saveElsewhere, cancel };

    // Makes the window of a document as it is opened (the project window, from the
    // composition root), with the controller it asks and the `commands` of the application.
    using WindowMaker = std::function<QWidget*(PlumoraDocument* document, DocumentController& controller,
                                               AppCommands* commands)>;

    // `panels` ask which project to open and where to save one; `makeWindow` makes each
    // document's window (none: documents without windows, for tests of the documents
    // alone); `commands` gives the project windows their menus and the way home; without
    // it (tests) the windows have no menu bar.
    DocumentController(FilePanels& panels, WindowMaker makeWindow, AppCommands* commands = nullptr,
                       QObject* parent = nullptr);
    ~DocumentController() override;

    QList<PlumoraDocument*> documents() const;
    // Every window of every document, in document order.
    QList<QWidget*> windows() const;
    QWidget* windowFor(const PlumoraDocument* document) const;
    PlumoraDocument* documentFor(const QWidget* window) const;

    // A new untitled project from the blank templates, shown in its own window.
    PlumoraDocument* newDocument();
    // Opens the project file (an open one is brought forward instead). On
    // failure the error is reported and none is returned; the user is never
    // left without a window.
    PlumoraDocument* openDocument(const QString& path, bool display = true);
    // The open-document request: asks for a file, then opens it.
    void openWithPanel();
    // Project files given at launch: each is read and decoded off the GUI thread at
    // once, and opened as openDocument opens it (errors reported the same way), in
    // the given order, once openAfterFirstFrame has named the window to wait for.
    // A reading in `started` of one of the paths is taken over, once.
    void openInBackground(const QStringList& paths, QList<ProjectReading> started = {});
    // The background opens wait until `window` (the home window) has drawn its
    // first frame or gone, so no project holds that window back; at most
    // firstFrameWaitMs.
    static constexpr int firstFrameWaitMs = 1000;
    void openAfterFirstFrame(QWidget* window);
    // True while a background open has not yet ended in a document or an error.
    bool isOpening() const { return !m_background.isEmpty(); }

    // Asks before overwriting a project file that changed on disk since it
    // was opened or last saved; false when nothing was written.
    bool save(PlumoraDocument* document);
    bool saveAs(PlumoraDocument* document);
    // Asks to save a modified project first; false when the user cancels.
    bool closeDocument(PlumoraDocument* document);
    // Closes every document, asking for each modified one; false when cancelled.
    bool closeAll();

    // Most recent first; at most ten are kept.
    QStringList recentDocumentPaths() const;
    void noteRecent(const QString& path);
    void clearRecents();

    // The open and save panels the controller asks, for the import panel as well.
    FilePanels& panels() const { return m_panels; }

    // Seams for the message boxes (tests replace them).
    std::function<SaveAnswer(PlumoraDocument*)> savePrompt;
    std::function<ConflictAnswer(PlumoraDocument*)> conflictPrompt;
    std::function<void(const QString& message)> errorReporter;

signals:
    void documentsChanged();
    void recentsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ProjectWindow;
    struct Open;
    struct Background;
    PlumoraDocument* adopt(std::unique_ptr<PlumoraDocument> document);
    PlumoraDocument* alreadyOpen(const QString& canonicalPath, bool display);
    PlumoraDocument* adoptRead(std::unique_ptr<PlumoraDocument> document, const QString& canonicalPath,
                               bool display);
    void firstFrameCame();
    void openFinishedInBackground();
    void discard(PlumoraDocument* document);
    bool writeTo(PlumoraDocument* document, const QString& path);
    QString untitledName();
    void reportError(const QString& message);

    FilePanels& m_panels;
    AppCommands* m_commands;
    WindowMaker m_makeWindow;
    QList<Open*> m_open;
    QList<std::shared_ptr<Background>> m_background;
    // The window whose first frame the background opens wait for, while they wait.
    QPointer<QWidget> m_firstFrameOf;
    bool m_waitingForFrame = true;
    int m_untitledCount = 0;
};
