#include "DocumentController.h"

#include "AppCommands.h"
#include "PlumoraDocument.h"
#include "WindowOrder.h"
#include "app/WindowId.h"
#include "model/Scheduler.h"

#include "model/UserFacingError.h"
#include "model/WholeFile.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "toolkit/FilePanels.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QThread>

#include <QtConcurrentRun>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif
// Under AddressSanitizer glibc's arenas are not the allocator: trimming them from a worker
// thread reads arenas that were never set up.
#if defined(__SANITIZE_ADDRESS__)
#define TESSELLON_TRIMS_ARENAS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSELLON_TRIMS_ARENAS 0
#endif
#endif
#if !defined(TESSELLON_TRIMS_ARENAS) && defined(__GLIBC__)
#define TESSELLON_TRIMS_ARENAS 1
#endif

namespace {

constexpr int recentsKept = 10;

QString fileFilter() {
    return QStringLiteral("Ondrel project (*.%1)").arg(PlumoraDocument::fileExtension());
}

QString withExtension(QString path) {
    const QString suffix = QLatin1Char('.') + PlumoraDocument::fileExtension();
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

QString canonical(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

struct DocumentController::Open {
    std::unique_ptr<PlumoraDocument> document;
    QPointer<QWidget> window;
};

// One project file read and decoded off the GUI thread: the document, handed to
// the GUI thread, or the message of the failure.
struct ProjectReading::Read {
    std::unique_ptr<PlumoraDocument> document;
    QString error;
};

ProjectReading ProjectReading::start(const QString& path) {
    ProjectReading reading;
    reading.m_path = canonical(path);
    // The thread that starts the reading is the GUI thread, where the document will live.
    QThread* gui = QThread::currentThread();
    reading.m_future = QtConcurrent::run([wanted = reading.m_path, gui] {
        auto read = std::make_shared<Read>();
        try {
            read->document = PlumoraDocument::read(wanted);
            read->document->moveToThreadWithModel(gui);
#if defined(TESSELLON_TRIMS_ARENAS) && TESSELLON_TRIMS_ARENAS
            // What the decode freed lies in this worker's own allocation arena, which
            // the GUI thread never reuses: handed back, it adds nothing to the peak.
            malloc_trim(0);
#endif
        } catch (const std::exception& e) {
            read->error = userFacingText(e);
        }
        return read;
    });
    return reading;
}

struct DocumentController::Background {
    QString path;
    QFutureWatcher<std::shared_ptr<ProjectReading::Read>> watcher;
};

DocumentController::DocumentController(FilePanels& panels, WindowMaker makeWindow, AppCommands* commands,
                                       QObject* parent)
    : QObject(parent), m_panels(panels), m_commands(commands), m_makeWindow(std::move(makeWindow)) {
    savePrompt = [this](PlumoraDocument* document) {
        QWidget* parent = windowFor(document);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessellon"),
                        QStringLiteral("Do you want to save the changes made to the document “%1”?")
                            .arg(document->displayName()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(QStringLiteral("Your changes will be lost if you don’t save them."));
        box.setDefaultButton(QMessageBox::Save);
        box.setWindowModality(Qt::WindowModal);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::save;
        case QMessageBox::Discard:
            return SaveAnswer::discard;
        default:
            return SaveAnswer::cancel;
        }
    };
    conflictPrompt = [this](PlumoraDocument* document) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessellon"),
                        QStringLiteral("The file “%1” has been changed by another application since it "
                                       "was opened or last saved.")
                            .arg(QFileInfo(document->filePath()).fileName()),
                        QMessageBox::NoButton, windowFor(document));
        box.setInformativeText(QStringLiteral("Overwriting it replaces the other application’s changes "
                                              "with yours."));
        QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
        QPushButton* elsewhere = box.addButton(QStringLiteral("Save Elsewhere…"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(elsewhere);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        if (box.clickedButton() == overwrite)
            return ConflictAnswer::overwrite;
        if (box.clickedButton() == elsewhere)
            return ConflictAnswer::saveElsewhere;
        return ConflictAnswer::cancel;
    };
    errorReporter = [](const QString& message) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Tessellon"), message);
    };
}

DocumentController::~DocumentController() {
    // A read still running would otherwise end a document on its worker thread.
    for (const std::shared_ptr<Background>& background : std::as_const(m_background))
        background->watcher.waitForFinished();
    for (Open* o : std::as_const(m_open)) {
        delete o->window.data();
        delete o;
    }
}

QList<PlumoraDocument*> DocumentController::documents() const {
    QList<PlumoraDocument*> out;
    for (const Open* o : m_open)
        out.append(o->document.get());
    return out;
}

QList<QWidget*> DocumentController::windows() const {
    QList<QWidget*> out;
    for (const Open* o : m_open)
        if (o->window)
            out.append(o->window.data());
    return out;
}

QWidget* DocumentController::windowFor(const PlumoraDocument* document) const {
    for (const Open* o : m_open)
        if (o->document.get() == document)
            return o->window.data();
    return nullptr;
}

PlumoraDocument* DocumentController::documentFor(const QWidget* window) const {
    for (const Open* o : m_open)
        if (o->window.data() == window)
            return o->document.get();
    return nullptr;
}

QString DocumentController::untitledName() {
    ++m_untitledCount;
    return m_untitledCount == 1 ? QStringLiteral("Untitled")
                                : QStringLiteral("Untitled %1").arg(m_untitledCount);
}

PlumoraDocument* DocumentController::adopt(std::unique_ptr<PlumoraDocument> document) {
    auto* open = new Open{std::move(document), nullptr};
    m_open.append(open);
    if (m_makeWindow)
        open->window = m_makeWindow(open->document.get(), *this, m_commands);
    emit documentsChanged();
    return open->document.get();
}

PlumoraDocument* DocumentController::newDocument() {
    auto document = std::make_unique<PlumoraDocument>();
    document->setUntitledName(untitledName());
    PlumoraDocument* d = adopt(std::move(document));
    WindowOrder::shared().bringToFront(windowFor(d));
    return d;
}

PlumoraDocument* DocumentController::alreadyOpen(const QString& canonicalPath, bool display) {
    for (Open* o : std::as_const(m_open)) {
        if (!o->document->filePath().isEmpty() && canonical(o->document->filePath()) == canonicalPath) {
            if (display && o->window)
                WindowOrder::shared().bringToFront(o->window);
            return o->document.get();
        }
    }
    return nullptr;
}

PlumoraDocument* DocumentController::adoptRead(std::unique_ptr<PlumoraDocument> document,
                                               const QString& canonicalPath, bool display) {
    document->setModified(false);
    PlumoraDocument* d = adopt(std::move(document));
    noteRecent(canonicalPath);
    if (display)
        WindowOrder::shared().bringToFront(windowFor(d));
    return d;
}

PlumoraDocument* DocumentController::openDocument(const QString& path, bool display) {
    const QString wanted = canonical(path);
    if (PlumoraDocument* open = alreadyOpen(wanted, display))
        return open;
    std::unique_ptr<PlumoraDocument> document;
    try {
        document = PlumoraDocument::read(wanted);
    } catch (const std::exception& e) {
        reportError(userFacingText(e));
        return nullptr;
    }
    return adoptRead(std::move(document), wanted, display);
}

void DocumentController::openInBackground(const QStringList& paths, QList<ProjectReading> started) {
    for (const QString& path : paths) {
        auto background = std::make_shared<Background>();
        background->path = canonical(path);
        connect(&background->watcher, &QFutureWatcherBase::finished, this,
                &DocumentController::openFinishedInBackground);
        const auto reading = std::find_if(started.begin(), started.end(), [&](const ProjectReading& r) {
            return r.path() == background->path;
        });
        if (reading != started.end()) {
            background->watcher.setFuture(reading->m_future);
            started.erase(reading);
        } else {
            background->watcher.setFuture(ProjectReading::start(background->path).m_future);
        }
        m_background.append(std::move(background));
    }
}

void DocumentController::openAfterFirstFrame(QWidget* window) {
    m_firstFrameOf = window;
    if (window && window->isVisible() && !m_background.isEmpty()) {
        qApp->installEventFilter(this);
        // A window the desktop never lets draw (started minimised, say) holds no project back for long.
        Scheduler::after(firstFrameWaitMs, this, [this] { firstFrameCame(); });
    } else {
        m_waitingForFrame = false;
    }
    openFinishedInBackground();
}

void DocumentController::firstFrameCame() {
    if (!m_waitingForFrame)
        return;
    m_waitingForFrame = false;
    qApp->removeEventFilter(this);
    // Queued, so the frame being painted is handed to the window system first.
    QMetaObject::invokeMethod(this, &DocumentController::openFinishedInBackground, Qt::QueuedConnection);
}

bool DocumentController::eventFilter(QObject* watched, QEvent* event) {
    if (m_waitingForFrame && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const bool painted = event->type() == QEvent::Paint && widget->window() == m_firstFrameOf;
        const bool gone = event->type() == QEvent::Hide && widget == m_firstFrameOf;
        if (painted || gone || !m_firstFrameOf)
            firstFrameCame();
    }
    return QObject::eventFilter(watched, event);
}

void DocumentController::openFinishedInBackground() {
    if (m_waitingForFrame && m_firstFrameOf)
        return;
    // In the given order: a later file that is ready waits for the ones before it.
    while (!m_background.isEmpty() && m_background.first()->watcher.isFinished()) {
        const std::shared_ptr<Background> done = m_background.takeFirst();
        const std::shared_ptr<ProjectReading::Read> read = done->watcher.result();
        if (!read->document) {
            reportError(read->error);
            continue;
        }
        if (!alreadyOpen(done->path, true))
            adoptRead(std::move(read->document), done->path, true);
    }
}

void DocumentController::openWithPanel() {
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Open");
    request.nameFilters = {fileFilter()};
    request.directory = QDir::homePath();
    if (const std::optional<QString> path = m_panels.openOne(QApplication::activeWindow(), request))
        openDocument(*path, true);
}

void DocumentController::reportError(const QString& message) {
    if (errorReporter)
        errorReporter(message);
    // A failed open must not leave the application without a window.
    bool anyVisible = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !qobject_cast<QDialog*>(w))
            anyVisible = true;
    if (!anyVisible && m_commands)
        m_commands->openWindow(WindowId::home);
}

bool DocumentController::writeTo(PlumoraDocument* document, const QString& path) {
    QByteArray bytes;
    try {
        bytes = document->fileData();
    } catch (const UserFacingError& e) {
        reportError(e.message());
        return false;
    }
    if (const std::optional<QString> problem = WholeFile::save(path, bytes)) {
        reportError(QStringLiteral("The document “%1” could not be saved: %2")
                        .arg(QFileInfo(path).fileName(), *problem));
        return false;
    }
    document->setFilePath(canonical(path));
    document->noteFileOnDisk(bytes);
    document->setModified(false);
    noteRecent(canonical(path));
    return true;
}

bool DocumentController::save(PlumoraDocument* document) {
    if (!document)
        return false;
    if (document->filePath().isEmpty())
        return saveAs(document);
    if (document->fileChangedOnDisk()) {
        // Without a way to ask, another program's change is not overwritten.
        const ConflictAnswer answer = conflictPrompt ? conflictPrompt(document) : ConflictAnswer::cancel;
        if (answer == ConflictAnswer::saveElsewhere)
            return saveAs(document);
        if (answer == ConflictAnswer::cancel)
            return false;
    }
    return writeTo(document, document->filePath());
}

bool DocumentController::saveAs(PlumoraDocument* document) {
    if (!document)
        return false;
    FilePanels::SaveRequest request;
    request.title = QStringLiteral("Save");
    request.nameFilters = {fileFilter()};
    if (document->filePath().isEmpty()) {
        request.directory = QDir::homePath();
        request.proposedName = withExtension(document->displayName());
    } else {
        request.directory = QFileInfo(document->filePath()).absolutePath();
        request.proposedName = QFileInfo(document->filePath()).fileName();
    }
    const std::optional<QString> path = m_panels.save(windowFor(document), request);
    if (!path || path->isEmpty())
        return false;
    return writeTo(document, withExtension(*path));
}

bool DocumentController::closeDocument(PlumoraDocument* document) {
    QWidget* window = windowFor(document);
    if (window)
        return window->close(); // the window asks, then hands back to discard()
    discard(document);
    return true;
}

void DocumentController::discard(PlumoraDocument* document) {
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open[i]->document.get() != document)
            continue;
        Open* o = m_open.takeAt(i);
        if (o->window)
            o->window->deleteLater();
        o->document.release()->deleteLater();
        delete o;
        emit documentsChanged();
        return;
    }
}

bool DocumentController::closeAll() {
    for (PlumoraDocument* d : documents())
        if (!closeDocument(d))
            return false;
    return true;
}

QStringList DocumentController::recentDocumentPaths() const {
    return Defaults::recentDocuments.value();
}

void DocumentController::noteRecent(const QString& path) {
    QStringList list = recentDocumentPaths();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > recentsKept)
        list.removeLast();
    if (!Defaults::recentDocuments.set(list))
        qWarning("The recent projects could not be saved: %s",
                 qUtf8Printable(UserDefaults::standard().saveProblem()));
    emit recentsChanged();
}

void DocumentController::clearRecents() {
    if (!Defaults::recentDocuments.remove())
        qWarning("The emptied recent projects could not be saved: %s",
                 qUtf8Printable(UserDefaults::standard().saveProblem()));
    emit recentsChanged();
}
