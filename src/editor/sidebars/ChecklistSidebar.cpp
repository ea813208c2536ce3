#include "ChecklistSidebar.h"

#include "ChecklistSections.h"
#include "ChecklistSteps.h"
#include "ItemListEdits.h"

#include "editor/fields/StepEditor.h"
#include "editor/window/EditorState.h"
#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"

#include <QVBoxLayout>

ChecklistSidebar::ChecklistSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                                   QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_services(std::move(services)),
      m_sections(new ChecklistSections(model, editor, m_services, this)) {
    setObjectName(QStringLiteral("editor.sidebar.setupChecklist"));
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
    connect(&editor, &EditorState::selectedStepChanged, this, &ChecklistSidebar::showFace);
    connect(&model, &ProjectModel::setupChecklistChanged, this, &ChecklistSidebar::showFace);
    showFace();
}

std::optional<int> ChecklistSidebar::validSelection() const {
    const std::optional<int> selected = m_editor.selectedStep();
    if (!selected || *selected < 0 || *selected >= m_model.items(Domain::setupChecklist).size())
        return std::nullopt;
    return selected;
}

void ChecklistSidebar::duplicateSelected() {
    if (const std::optional<int> selected = validSelection())
        ChecklistSteps::duplicate(*selected, m_model, m_editor);
}

void ChecklistSidebar::moveSelected(int delta) {
    const std::optional<int> selected = validSelection();
    if (!selected || m_model.activeTab() != ProductTab::setupChecklist)
        return;
    const ItemListEdits::Result r = ItemListEdits::movedBy(m_model.items(Domain::setupChecklist), *selected,
                                                           delta, m_editor.selectedStep());
    if (!r.changed)
        return;
    m_model.setItems(r.items, Domain::setupChecklist);
    m_editor.setSelectedStep(r.selection);
}

void ChecklistSidebar::showFace() {
    const std::optional<int> selected = validSelection();
    if (m_stepEditor && (!selected || m_stepEditor->index() != *selected)) {
        m_stepEditor->hide();
        m_stepEditor->deleteLater();
        m_stepEditor = nullptr;
    }
    if (selected && !m_stepEditor) {
        m_stepEditor = new StepEditor(m_model, *selected, this, m_services.chooseDocument);
        connect(m_stepEditor, &StepEditor::backRequested, this,
                [this] { m_editor.setSelectedStep(std::nullopt); });
        layout()->addWidget(m_stepEditor);
    }
    m_sections->setVisible(!m_stepEditor);
}
