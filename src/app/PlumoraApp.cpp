#include "PlumoraApp.h"

#include "AppDelegate.h"
#include "DocumentController.h"
#include "HomeView.h"
#include "PathWindows.h"
#include "PlumoraDocument.h"
#include "ProjectWindow.h"
#include "SingleInstanceWindow.h"
#include "WindowOrder.h"
#include "app/PathSwitcher.h"
#include "app/WindowId.h"
#include "look/GlassBackdrop.h"
#include "look/ImportResultBanner.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ImportProfileResult.h"

#include "platform/Defaults.h"
#include "platform/NotificationBus.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

PlumoraApp::WindowDecorator& mascot() {
    static PlumoraApp::WindowDecorator d;
    return d;
}

QWidget* placeholder(const QString& text) {
    auto* body = new GlassBackdrop;
    auto* column = new QVBoxLayout(body);
    auto* label = new ToneLabel(text, Tokens::system(15), ToneLabel::secondary());
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return body;
}

// Centred in the screen's available area, and no larger than it, so no part of
// a new window opens off screen or under a panel.
void placeOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize fitted = window->size().boundedTo(available.size()).expandedTo(window->minimumSize());
    window->resize(fitted);
    QRect r(QPoint(), fitted);
    r.moveCenter(available.center());
    r.moveLeft(qMax(available.left(), r.left()));
    r.moveTop(qMax(available.top(), r.top()));
    window->move(r.topLeft());
}

void centre(QWidget* window) {
    window->adjustSize();
    placeOnScreen(window);
}

} // namespace

PlumoraApp::PlumoraApp(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(inputs),
      m_documents(std::make_unique<DocumentController>(inputs.panels, inputs.projectWindows, this)),
      m_delegate(std::make_unique<AppDelegate>(*this)) {
    // No window state is saved at quit or restored at launch: which windows
    // appear is decided by the delegate alone.
    Defaults::quitAlwaysKeepsWindows.set(false);
    Defaults::persistenceIgnoreState.set(true);
    qRegisterMetaType<ImportProfileResult>();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &PlumoraApp::lastWindowClosed);
    connect(&NotificationBus::shared(), &NotificationBus::importProfileResult, this,
            [this](const QVariant& v) {
                if (v.canConvert<ImportProfileResult>())
                    routeImport(v.value<ImportProfileResult>());
            });
    // Like imports and the item commands, "Export…" acts on the front project window only.
    connect(&NotificationBus::shared(), &NotificationBus::showPreflightExport, this, [this] {
        if (auto* front = qobject_cast<ProjectWindow*>(PathWindows::ondrel(*m_documents)))
            emit front->preflightExportRequested();
    });
}

PlumoraApp::~PlumoraApp() {
    for (const auto& w : std::as_const(m_windows))
        delete w.data();
    m_documents.reset();
}

void PlumoraApp::setContentFactory(const QString& identifier, ContentFactory factory) {
    m_contents.insert(identifier, std::move(factory));
}

void PlumoraApp::setMascotDecorator(WindowDecorator decorator) {
    mascot() = std::move(decorator);
}

void PlumoraApp::decorateWindow(QWidget* window) {
    if (mascot())
        mascot()(window);
}

void PlumoraApp::connectPathSwitcher(PathSwitcher* switcher) {
    connect(switcher, &PathSwitcher::homeRequested, this, [this] { openWindow(WindowId::home); });
    connect(switcher, &PathSwitcher::switchRequested, this,
            [this](AppPath current, AppPath target) { PathWindows::switchTo(*this, current, target); });
}

QWidget* PlumoraApp::window(const QString& identifier) const {
    return m_windows.value(identifier).data();
}

QWidget* PlumoraApp::homeView() {
    auto* home = new HomeView(*m_documents, m_inputs.connections);
    const auto leaveHome = [this] { dismissWindow(WindowId::home); };
    connect(home, &HomeView::toolsRequested, this, [this, leaveHome] {
        openWindow(WindowId::tools);
        leaveHome();
    });
    connect(home, &HomeView::newProjectRequested, this, [this, leaveHome] {
        m_documents->newDocument();
        leaveHome();
    });
    connect(home, &HomeView::openPanelRequested, this, [this] { m_documents->openWithPanel(); });
    connect(home, &HomeView::openProjectRequested, this, [this, leaveHome](const QString& path) {
        // A failed open keeps the home window, so the user is never left without one.
        if (m_documents->openDocument(path, true))
            leaveHome();
    });
    connect(home, &HomeView::settingsRequested, this, [this] { openWindow(WindowId::settings); });
    connect(home, &HomeView::dismissRequested, this, leaveHome);
    return home;
}

QWidget* PlumoraApp::createWindow(const QString& identifier) {
    const ContentFactory factory = m_contents.value(identifier);
    if (identifier == WindowId::home) {
        auto* w = new SingleInstanceWindow(identifier, QStringLiteral("Tessellon"), homeView(), *this);
        // Never smaller than its content, which grows with the recent projects; the user may enlarge it.
        w->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        decorateWindow(w);
        centre(w);
        return w;
    }
    if (identifier == WindowId::tools) {
        QWidget* content = factory ? factory() : placeholder(QStringLiteral("Tools"));
        content->setMinimumSize(toolsMinimumSize);
        auto* w = new SingleInstanceWindow(identifier, QStringLiteral("Tools"), content, *this);
        if (!factory) {
            auto* bar = new QToolBar(w);
            bar->setObjectName(QStringLiteral("tools.toolbar"));
            bar->setMovable(false);
            auto* switcher = new PathSwitcher(AppPath::tools, bar);
            connectPathSwitcher(switcher);
            bar->addWidget(switcher);
            w->addToolBar(bar);
        }
        w->resize(toolsDefaultSize);
        placeOnScreen(w);
        decorateWindow(w);
        return w;
    }
    if (identifier == WindowId::settings) {
        QWidget* content = factory ? factory() : placeholder(QStringLiteral("Settings"));
        auto* w = new SingleInstanceWindow(identifier, QStringLiteral("Settings"), content, *this);
        centre(w);
        return w;
    }
    return nullptr;
}

QWidget* PlumoraApp::openWindow(const QString& identifier) {
    QWidget* w = window(identifier);
    if (!w) {
        w = createWindow(identifier);
        if (!w)
            return nullptr;
        m_windows.insert(identifier, w);
    }
    WindowOrder::shared().bringToFront(w);
    return w;
}

void PlumoraApp::dismissWindow(const QString& identifier) {
    if (QWidget* w = window(identifier))
        w->close();
}

void PlumoraApp::launch(const QStringList& files, const QList<ProjectReading>& started) {
    // The files are read while the first window is made; their windows come after its first frame.
    m_documents->openInBackground(files, started);
    // Set to start in the tools, the home window would only ask for them and close
    // before drawing anything: the tools window is the first one made instead.
    const bool inTools = Defaults::startIn.value() == QLatin1String("tools");
    m_documents->openAfterFirstFrame(openWindow(inTools ? WindowId::tools : WindowId::home));
    if (files.isEmpty() && AppDelegate::shouldOpenUntitledFile())
        m_documents->newDocument();
    m_delegate->applicationDidFinishLaunching();
}

bool PlumoraApp::quit() {
    if (!m_documents->closeAll())
        return false;
    for (const auto& w : std::as_const(m_windows))
        if (w)
            w->close();
    QCoreApplication::quit();
    return true;
}

void PlumoraApp::lastWindowClosed() {
    for (PlumoraDocument* document : m_documents->documents()) {
        QWidget* window = m_documents->windowFor(document);
        if (!m_documents->closeDocument(document)) {
            WindowOrder::shared().bringToFront(window);
            return;
        }
    }
    quit();
}

void PlumoraApp::routeImport(const ImportProfileResult& result) {
    auto* target = qobject_cast<ProjectWindow*>(PathWindows::ondrel(*m_documents));
    if (!target && result.domains.isEmpty()) {
        // Nothing to put in a new project: say what went wrong instead.
        if (m_documents->errorReporter)
            m_documents->errorReporter(ImportResultBanner::title(result));
        return;
    }
    if (!target) {
        m_documents->newDocument();
        target = qobject_cast<ProjectWindow*>(PathWindows::ondrel(*m_documents));
    }
    if (!target)
        return;
    target->applyImport(result);
    WindowOrder::shared().bringToFront(target);
}
