#include "PlumoraApp.h"

#include "AppDefaults.h"
#include "AppDelegate.h"
#include "DocumentController.h"
#include "GlassBackdrop.h"
#include "HomeView.h"
#include "ImportProfileResult.h"
#include "ImportResultBanner.h"
#include "PathSwitcher.h"
#include "PathWindows.h"
#include "PlumoraDocument.h"
#include "ProjectWindow.h"
#include "SceneWindow.h"
#include "Tokens.h"
#include "ToneLabel.h"
#include "WindowOrder.h"

#include "platform/NotificationBus.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

PlumoraApp*& current() {
    static PlumoraApp* app = nullptr;
    return app;
}

QHash<QString, PlumoraApp::ContentFactory>& factories() {
    static QHash<QString, PlumoraApp::ContentFactory> f;
    return f;
}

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

void centre(QWidget* window) {
    window->adjustSize();
    if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect r = window->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        window->move(r.topLeft());
    }
}

} // namespace

PlumoraApp::PlumoraApp(QObject* parent)
    : QObject(parent), m_documents(std::make_unique<DocumentController>()),
      m_delegate(std::make_unique<AppDelegate>(this)) {
    current() = this;
    // No window state is saved at quit or restored at launch: which windows
    // appear is decided by the delegate alone.
    AppDefaults::setValue(QStringLiteral("NSQuitAlwaysKeepsWindows"), ConfigValue(false));
    AppDefaults::setValue(QStringLiteral("ApplePersistenceIgnoreState"), ConfigValue(true));
    qRegisterMetaType<ImportProfileResult>();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, &PlumoraApp::lastWindowClosed);
    connect(&NotificationBus::shared(), &NotificationBus::importProfileResult, this,
            [this](const QVariant& v) {
                if (v.canConvert<ImportProfileResult>())
                    routeImport(v.value<ImportProfileResult>());
            });
}

PlumoraApp::~PlumoraApp() {
    for (const auto& w : std::as_const(m_windows))
        delete w.data();
    m_documents.reset();
    if (current() == this)
        current() = nullptr;
}

PlumoraApp* PlumoraApp::instance() {
    return current();
}

void PlumoraApp::setContentFactory(const QString& identifier, ContentFactory factory) {
    factories().insert(identifier, std::move(factory));
}

void PlumoraApp::setMascotDecorator(WindowDecorator decorator) {
    mascot() = std::move(decorator);
}

void PlumoraApp::decorateWithMascot(QWidget* window) {
    if (mascot())
        mascot()(window);
}

QWidget* PlumoraApp::window(const QString& identifier) const {
    return m_windows.value(identifier).data();
}

QWidget* PlumoraApp::createWindow(const QString& identifier) {
    const ContentFactory factory = factories().value(identifier);
    if (identifier == QLatin1String("home")) {
        auto* w = new SceneWindow(identifier, QStringLiteral("Tessellon"), new HomeView);
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
        decorateWithMascot(w);
        centre(w);
        return w;
    }
    if (identifier == QLatin1String("tools")) {
        QWidget* content = factory ? factory() : placeholder(QStringLiteral("Tools"));
        content->setMinimumSize(toolsMinimumSize);
        auto* w = new SceneWindow(identifier, QStringLiteral("Tools"), content);
        if (!factory) {
            auto* bar = new QToolBar(w);
            bar->setObjectName(QStringLiteral("tools.toolbar"));
            bar->setMovable(false);
            bar->addWidget(new PathSwitcher(AppPath::tools, bar));
            w->addToolBar(bar);
        }
        w->resize(toolsDefaultSize);
        decorateWithMascot(w);
        return w;
    }
    if (identifier == QLatin1String("settings")) {
        QWidget* content = factory ? factory() : placeholder(QStringLiteral("Settings"));
        auto* w = new SceneWindow(identifier, QStringLiteral("Settings"), content);
        w->adjustSize();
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

void PlumoraApp::launch(const QStringList& files) {
    openWindow(QStringLiteral("home"));
    if (files.isEmpty() && AppDelegate::shouldOpenUntitledFile())
        m_documents->newDocument();
    for (const QString& file : files)
        m_documents->openDocument(file, true);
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
    auto* target = qobject_cast<ProjectWindow*>(PathWindows::ondrel());
    if (!target && result.domains.isEmpty()) {
        // Nothing to put in a new project: say what went wrong instead.
        if (m_documents->errorReporter)
            m_documents->errorReporter(ImportResultBanner::title(result));
        return;
    }
    if (!target) {
        m_documents->newDocument();
        target = qobject_cast<ProjectWindow*>(PathWindows::ondrel());
    }
    if (!target)
        return;
    target->applyImport(result);
    WindowOrder::shared().bringToFront(target);
}
