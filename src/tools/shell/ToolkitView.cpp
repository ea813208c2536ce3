#include "ToolkitView.h"

#include "Scratchpad.h"
#include "ScratchpadView.h"
#include "ToolGallery.h"
#include "ToolPages.h"
#include "ToolPalette.h"
#include "ToolPrefs.h"
#include "ToolRail.h"
#include "ToolStatus.h"
#include "ToolkitToolbar.h"
#include "WelcomeView.h"

#include "look/GlassBackdrop.h"
#include "look/Tokens.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Takes a widget off the window now and deletes it once the event that asked
// for it (maybe its own click or key) is over.
void retire(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}
} // namespace

ToolkitView::ToolkitView(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)),
      m_fullDiskAccessGranted(m_inputs.fullDiskAccess.nothingToAsk()) {
    setObjectName(QStringLiteral("toolkit"));
    UserDefaults& defaults = m_inputs.services.defaults;
    if (Defaults::resetToolPrefs.value(defaults)) {
        // The defaults apply again; whether the welcome was seen is kept.
        Defaults::favoriteTools.remove(defaults);
        Defaults::recentTools.remove(defaults);
        Defaults::scratchpadOpen.remove(defaults);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new ToolkitToolbar(this);
    column->addWidget(m_toolbar);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    column->addLayout(m_row, 1);

    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("toolkit.main"));
    m_main->installEventFilter(this);
    m_mainLayout = new QVBoxLayout(m_main);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_gallery = new ToolGallery(m_inputs.status, favorites(), m_fullDiskAccessGranted, m_main);
    m_mainLayout->addWidget(m_gallery);
    m_row->addWidget(m_main, 1);

    connect(m_gallery, &ToolGallery::openRequested, this, &ToolkitView::open);
    connect(m_gallery, &ToolGallery::welcomeRequested, this, &ToolkitView::showWelcome);
    connect(m_toolbar, &ToolkitToolbar::searchRequested, this, &ToolkitView::openPalette);
    connect(m_toolbar, &ToolkitToolbar::scratchpadToggled, this,
            [this] { setScratchpadOpen(!Defaults::scratchpadOpen.value(m_inputs.services.defaults)); });
    Defaults::favoriteTools.observe(
        this, [this] { refreshLists(); }, defaults);
    Defaults::recentTools.observe(
        this, [this] { refreshLists(); }, defaults);
    connect(&m_inputs.scratchpad, &Scratchpad::changed, this,
            [this] { m_toolbar->setScratchCount(int(m_inputs.scratchpad.outputs().size())); });
    m_toolbar->setScratchCount(int(m_inputs.scratchpad.outputs().size()));
    connect(&NotificationBus::shared(), &NotificationBus::showWelcome, this, &ToolkitView::showWelcome);
    // A grant made in System Settings shows as soon as the user comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshFullDiskAccess();
    });
    setScratchpadOpen(Defaults::scratchpadOpen.value(defaults));
}

ToolkitView::~ToolkitView() = default;

ToolPalette* ToolkitView::commandPalette() const {
    return m_palette;
}

WelcomeView* ToolkitView::welcome() const {
    return m_welcome;
}

QList<Tool> ToolkitView::favorites() const {
    return ToolPrefs::favorites(m_inputs.services.defaults);
}

QList<Tool> ToolkitView::railRecents() const {
    return ToolPrefs::railRecents(ToolPrefs::recents(m_inputs.services.defaults), favorites(),
                                  ToolPrefs::railRecentsLimit);
}

ToolContext ToolkitView::contextFor(Tool tool) {
    ToolContext context(m_inputs.services, tool.info());
    context.navigator = ToolNavigator([this] { showGallery(); },
                                      [this](const QString& id) {
                                          if (const std::optional<Tool> other = Tool::fromRawValue(id))
                                              open(*other);
                                      });
    context.scratchpad = &m_inputs.scratchpad;
    return context;
}

void ToolkitView::open(Tool tool) {
    const bool fresh = m_current != tool;
    m_current = tool;
    closePalette();
    if (fresh) {
        // The page may be the one asking (its navigator).
        retire(m_page);
        m_page = ToolPages::make(tool, contextFor(tool), m_inputs.status, m_main);
        m_gallery->hide();
        m_mainLayout->addWidget(m_page);
        m_page->show();
    }
    ToolPrefs::recordOpened(tool, m_inputs.services.defaults);
    if (!m_rail) {
        m_rail = new ToolRail(tool, favorites(), railRecents(), this);
        connect(m_rail, &ToolRail::galleryRequested, this, &ToolkitView::showGallery);
        connect(m_rail, &ToolRail::openRequested, this, &ToolkitView::open);
        connect(m_rail, &ToolRail::searchRequested, this, &ToolkitView::openPalette);
        m_row->insertWidget(0, m_rail);
    }
    refreshLists();
    m_toolbar->setShowLogo(true);
}

void ToolkitView::showGallery() {
    m_current.reset();
    retire(m_page);
    m_page = nullptr;
    retire(m_rail);
    m_rail = nullptr;
    m_gallery->show();
    m_toolbar->setShowLogo(false);
    if (m_palette)
        m_palette->raise();
}

void ToolkitView::refreshLists() {
    m_gallery->setFavorites(favorites());
    if (m_rail && m_current)
        m_rail->setEntries(*m_current, favorites(), railRecents());
}

void ToolkitView::openPalette() {
    if (m_palette)
        return;
    // Made anew for each showing, over the gallery or the page (beside the rail).
    m_palette = new ToolPalette(favorites(), m_inputs.model, m_main);
    m_palette->setGeometry(m_main->rect());
    connect(m_palette, &ToolPalette::openRequested, this, &ToolkitView::open);
    connect(m_palette, &ToolPalette::closeRequested, this, &ToolkitView::closePalette);
    m_palette->show();
    m_palette->raise();
    m_palette->field()->setFocus();
}

void ToolkitView::closePalette() {
    if (!m_palette)
        return;
    // It may be closing from inside its own key or click handling.
    retire(m_palette);
    m_palette = nullptr;
}

void ToolkitView::setScratchpadOpen(bool open) {
    Defaults::scratchpadOpen.set(open, m_inputs.services.defaults);
    if (open == (m_scratchPanel != nullptr))
        return;
    if (open) {
        m_scratchPanel = new ScratchpadView(m_inputs.scratchpad, this);
        m_row->addWidget(m_scratchPanel);
    } else {
        retire(m_scratchPanel);
        m_scratchPanel = nullptr;
    }
}

void ToolkitView::showWelcome() {
    if (m_welcome)
        return;
    m_welcome = new WelcomeView(m_inputs.fullDiskAccess, this);
    m_welcome->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_welcome, &WelcomeView::openSettingsRequested, this,
            [this] { emit openURLRequested(FullDiskAccess::settingsURL()); });
    connect(m_welcome, &QDialog::finished, m_welcome, &QObject::deleteLater);
    m_welcome->open();
}

void ToolkitView::refreshFullDiskAccess() {
    m_fullDiskAccessGranted = m_inputs.fullDiskAccess.nothingToAsk();
    m_gallery->setFullDiskAccess(m_fullDiskAccessGranted);
}

void ToolkitView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWidget* top = window(); top != this)
        top->setWindowTitle(QStringLiteral("Tessellon"));
    UserDefaults& defaults = m_inputs.services.defaults;
    if (!Defaults::welcomeSeen.value(defaults)) {
        Defaults::welcomeSeen.set(true, defaults);
        // Once the window is on screen, so the sheet comes up over it.
        QMetaObject::invokeMethod(this, &ToolkitView::showWelcome, Qt::QueuedConnection);
    }
    if (const std::optional<Tool> tool = Tool::fromRawValue(Defaults::openTool.value(defaults)))
        open(*tool);
}

void ToolkitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    GlassBackdrop::paint(p, QRectF(rect()), Tokens::isDark(palette()));
}

bool ToolkitView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_main && event->type() == QEvent::Resize && m_palette)
        m_palette->setGeometry(m_main->rect());
    return QWidget::eventFilter(watched, event);
}
