/*
 * Lays out a project window as a toolbar above three columns, and swaps the sidebar and the
 * preview to follow the active tab and the selection. One EditorState is shared by the toolbar,
 * sidebars, previews, inspector and export sheet; its signals come back here and lead to
 * showPreview and showSheet. A tab change comes from the ProjectModel and goes through tabChanged,
 * which resets the selection before it swaps anything. The title bar and the import banner are
 * added only when a caller asks for them.
 */
#include "ContentView.h"

#include "ActiveServerBadge.h"
#include "BrandingPackageSheet.h" // PreflightExportSheet.h keeps a QPointer to one
#include "Inspector.h"
#include "PreflightExportSheet.h"
#include "ToolbarBar.h"
#include "editor/core/EditorState.h"
#include "editor/preview/ChecklistPreview.h"
#include "editor/preview/SetupManagerPreview.h"
#include "editor/preview/WelcomePreview.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "editor/sidebars/SetupManagerSidebar.h"

#include "look/ImportResultBanner.h"
#include "look/Tokens.h"
#include "model/ProjectModel.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The line is the filled background of a frameless widget, so its colour is the palette's Window
// colour. A horizontal line has its height fixed at one pixel, a vertical one its width.
QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("editor.divider"));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Tokens::quaternaryText(Tokens::isDark()));
    line->setPalette(palette);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

// Gives the host an edge-to-edge layout and returns the same widget, so it can wrap a new
// expression. The host must not have a layout yet, as Qt does not replace an existing one.
QWidget* hosted(QWidget* host) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return host;
}

} // namespace

ContentView::ContentView(ProjectModel& project, SidebarServices services, DebugRunners runners,
                         BrandingPackaging packaging, QWidget* parent)
    : QWidget(parent), m_model(project), m_services(std::move(services)), m_runners(runners),
      m_packaging(std::move(packaging)), m_editor(new EditorState(this)) {
    setObjectName(QStringLiteral("editor"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_toolbar = new ToolbarBar(model(), *m_editor, m_runners.manager, m_runners.checklist,
                               m_services.catalogue(), this);
    // The toolbar and its divider take places 0 and 1 of the column; placeBanner relies on that
    // when it inserts at 2.
    m_column->addWidget(m_toolbar);
    m_column->addWidget(divider(Qt::Horizontal, this));

    m_columns = new QHBoxLayout;
    m_columns->setSpacing(0);
    m_sidebarHost = hosted(new QWidget(this));
    m_sidebarHost->setObjectName(QStringLiteral("editor.sidebarColumn"));
    m_sidebarHost->setFixedWidth(sidebarWidth);
    m_previewHost = hosted(new QWidget(this));
    m_previewHost->setObjectName(QStringLiteral("editor.previewColumn"));
    m_previewHost->setMinimumWidth(previewMinimumWidth);
    m_previewHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_inspector = new XMLInspector(model(), *m_editor, this);
    m_inspector->setFixedWidth(inspectorWidth);
    m_columns->addWidget(m_sidebarHost);
    m_columns->addWidget(divider(Qt::Vertical, this));
    m_columns->addWidget(m_previewHost, 1);
    m_columns->addWidget(divider(Qt::Vertical, this));
    m_columns->addWidget(m_inspector);
    m_column->addLayout(m_columns, 1);

    // Fill the two empty hosts for the tab the project already has; the connections below cover
    // later changes only.
    showSidebar();
    showPreview();

    connect(&project, &ProjectModel::activeTabChanged, this, &ContentView::tabChanged);
    connect(m_editor, &EditorState::openChecklistSectionChanged, this, &ContentView::showPreview);
    connect(m_editor, &EditorState::selectedStepChanged, this, &ContentView::showPreview);
    connect(m_editor, &EditorState::showPreflightChanged, this, &ContentView::showSheet);
}

// Without a connections store the bar is still added, but stays empty.
void ContentView::addTitleBar(QMainWindow* window) {
    auto* titleBar = new QToolBar(window);
    titleBar->setObjectName(QStringLiteral("activeServer.toolbar"));
    titleBar->setMovable(false);
    titleBar->setFloatable(false);
    if (m_services.connections)
        titleBar->addWidget(activeServerToolbarItem(*m_services.connections, titleBar));
    window->addToolBar(Qt::TopToolBarArea, titleBar);
    // The bar is a child of the window, not of this view, so it would stay behind when the view is
    // destroyed.
    connect(this, &QObject::destroyed, titleBar, &QObject::deleteLater);
}

// The tab decides first. On the checklist tab the welcome preview needs both the open section
// "welcome" and no selected step; a selected step gives the checklist preview even while that
// section is open.
ContentView::Preview ContentView::previewKind() const {
    if (model().activeTab() == ProductTab::setupManager)
        return Preview::setupManager;
    if (m_editor->openChecklistSection() == QLatin1String("welcome") && !m_editor->selectedStep())
        return Preview::welcome;
    return Preview::checklist;
}

// The selection is cleared first, so that a step picked on the old tab cannot decide the new
// preview. If clearing it already leads to showPreview, the later call finds the kind unchanged
// and returns.
void ContentView::tabChanged() {
    m_editor->clearSelection();
    m_editor->setXmlDomain(model().activeTab() == ProductTab::setupManager ? Domain::setupManager
                                                                           : Domain::setupChecklist);
    showSidebar();
    showPreview();
}

void ContentView::showSidebar() {
    const ProductTab tab = model().activeTab();
    if (m_shownSidebar == tab)
        return;
    m_shownSidebar = tab;
    // Deleting a widget also takes it out of its layout, so the host holds one sidebar at a time.
    delete m_sidebar;
    if (tab == ProductTab::setupManager)
        m_sidebar = new SetupManagerSidebar(model(), *m_editor, m_services, m_sidebarHost);
    else
        m_sidebar = new ChecklistSidebar(model(), *m_editor, m_services, m_sidebarHost);
    m_sidebarHost->layout()->addWidget(m_sidebar);
}

// Called on each change of step or section, so the early return matters: going from one step to
// another gives the same kind and keeps the preview with its state.
void ContentView::showPreview() {
    const Preview kind = previewKind();
    if (m_shownPreview == kind)
        return;
    // A swapped-out preview loses its own state (test-run controller, entries).
    m_shownPreview = kind;
    delete m_preview;
    switch (kind) {
    case Preview::setupManager:
        m_preview = new SetupManagerPreview(model(), *m_editor, m_previewHost);
        break;
    case Preview::checklist:
        m_preview = new ChecklistPreview(model(), *m_editor, m_previewHost);
        break;
    case Preview::welcome:
        m_preview = new WelcomePreview(model(), *m_editor, m_previewHost);
        break;
    }
    m_previewHost->layout()->addWidget(m_preview);
}

// Makes the sheet follow the editor's flag. While a sheet exists, a raised flag changes nothing,
// so there is one at a time.
void ContentView::showSheet() {
    if (!m_editor->showPreflight()) {
        if (m_sheet) {
            m_sheet->hide();
            // Deferred because this can run inside the sheet's own finished signal, which lowers
            // the flag; deleting it there would destroy the sender while it is still emitting.
            m_sheet->deleteLater();
        }
        return;
    }
    if (m_sheet)
        return;
    m_sheet = new PreflightExportSheet(model(), *m_editor, m_services.catalogue(), *m_services.pickers.panels,
                                       m_packaging, this);
    m_sheet->setWindowModality(Qt::WindowModal);
    // Every way the sheet ends (a button, Escape, closing) clears the flag.
    connect(m_sheet, &QDialog::finished, this, [this] { m_editor->setShowPreflight(false); });
    m_sheet->open();
}

// Puts the banner and a divider into one holder, so that they come and go together, and the holder
// takes ownership of the banner. An earlier holder is deleted with the banner inside it, so the
// one passed in must not be the one already shown.
void ContentView::placeBanner(ImportResultBanner* banner) {
    delete m_bannerHolder.data();
    auto* holder = hosted(new QWidget(this));
    holder->setObjectName(QStringLiteral("editor.bannerArea"));
    banner->setParent(holder);
    holder->layout()->addWidget(banner);
    holder->layout()->addWidget(divider(Qt::Horizontal, holder));
    // Lets eventFilter see the banner hide; if the banner is destroyed instead, the connection
    // below removes the holder.
    banner->installEventFilter(this);
    connect(banner, &QObject::destroyed, holder, &QObject::deleteLater);
    m_bannerHolder = holder;
    // Below the toolbar and its divider.
    m_column->insertWidget(2, holder);
}

bool ContentView::eventFilter(QObject* watched, QEvent* event) {
    // Dismissing hides the banner before it goes: the divider below it goes too.
    if (m_bannerHolder && watched->parent() == m_bannerHolder && event->type() == QEvent::Hide) {
        QWidget* holder = m_bannerHolder;
        // Cleared before the holder is hidden, so a further hide event on the way finds no holder
        // and just passes through.
        m_bannerHolder = nullptr;
        holder->hide();
        // Deferred because the banner is a child of the holder and is still handling its own hide
        // event.
        holder->deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}
