#include "ChecklistSidebar.h"

#include "ChecklistSections.h"
#include "ChecklistSteps.h"

#include "editor/fields/StepEditor.h"

ChecklistSidebar::ChecklistSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                                   QWidget* parent)
    : ItemSidebar(model, editor, std::move(services), Domain::setupChecklist, parent),
      m_sections(new ChecklistSections(model, editor, m_services, this)) {
    setObjectName(QStringLiteral("editor.sidebar.setupChecklist"));
    setSections(m_sections);
}

QWidget* ChecklistSidebar::makeEditor(int index) {
    auto* editor = new StepEditor(m_model, index, m_services.pickers, this);
    connect(editor, &StepEditor::backRequested, this, &ChecklistSidebar::clearSelection);
    return editor;
}

void ChecklistSidebar::duplicate(int index) {
    ChecklistSteps::duplicate(index, m_model, m_editor);
}
