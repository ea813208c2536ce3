#include "SetupManagerSidebar.h"

#include "ItemListEdits.h"
#include "SetupManagerSections.h"

#include "editor/fields/ActionEditor.h"
#include "editor/window/EditorState.h"
#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"

#include <QVBoxLayout>

SetupManagerSidebar::SetupManagerSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_services(std::move(services)),
      m_sections(new SetupManagerSections(model, editor, m_services, this)) {
    setObjectName(QStringLiteral("editor.sidebar.setupManager"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_sections);

    NotificationBus& bus = NotificationBus::shared();
    connect(&bus, &NotificationBus::duplicateSelectedItem, this, [this] {
        if (m_services.front(this))
            duplicateSelected();
    });
    connect(&bus, &NotificationBus::moveSelectedItemUp, this, [this] {
        if (m_services.front(this))
            moveSelected(-1);
    });
    connect(&bus, &NotificationBus::moveSelectedItemDown, this, [this] {
        if (m_services.front(this))
            moveSelected(1);
    });
    connect(&editor, &EditorState::selectedActionChanged, this, &SetupManagerSidebar::showFace);
    connect(&model, &ProjectModel::setupManagerChanged, this, &SetupManagerSidebar::showFace);
    showFace();
}

std::optional<int> SetupManagerSidebar::validSelection() const {
    const std::optional<int> selected = m_editor.selectedAction();
    if (!selected || *selected < 0 || *selected >= m_model.items(Domain::setupManager).size())
        return std::nullopt;
    return selected;
}

void SetupManagerSidebar::duplicateSelected() {
    const std::optional<int> selected = validSelection();
    if (!selected || m_model.activeTab() != ProductTab::setupManager)
        return;
    const ItemListEdits::Result r =
        ItemListEdits::duplicated(m_model.items(Domain::setupManager), *selected, m_editor.selectedAction());
    m_model.setItems(r.items, Domain::setupManager);
    m_editor.setSelectedAction(r.selection);
}

void SetupManagerSidebar::moveSelected(int delta) {
    const std::optional<int> selected = validSelection();
    if (!selected || m_model.activeTab() != ProductTab::setupManager)
        return;
    const ItemListEdits::Result r = ItemListEdits::movedBy(m_model.items(Domain::setupManager), *selected,
                                                           delta, m_editor.selectedAction());
    if (!r.changed)
        return;
    m_model.setItems(r.items, Domain::setupManager);
    m_editor.setSelectedAction(r.selection);
}

void SetupManagerSidebar::showFace() {
    const std::optional<int> selected = validSelection();
    if (m_actionEditor && (!selected || m_actionEditor->index() != *selected)) {
        m_actionEditor->hide();
        m_actionEditor->deleteLater();
        m_actionEditor = nullptr;
    }
    if (selected && !m_actionEditor) {
        m_actionEditor = new ActionEditor(m_model, *selected, this);
        connect(m_actionEditor, &ActionEditor::backRequested, this,
                [this] { m_editor.setSelectedAction(std::nullopt); });
        layout()->addWidget(m_actionEditor);
    }
    m_sections->setVisible(!m_actionEditor);
}
