#include "SetupManagerSidebar.h"

#include "DomainSelection.h"
#include "ItemListEdits.h"
#include "SetupManagerSections.h"

#include "editor/fields/ActionEditor.h"
#include "model/ProjectModel.h"

SetupManagerSidebar::SetupManagerSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                                         QWidget* parent)
    : ItemSidebar(model, editor, std::move(services), Domain::setupManager, parent),
      m_sections(new SetupManagerSections(model, editor, m_services, this)) {
    setObjectName(QStringLiteral("editor.sidebar.setupManager"));
    setSections(m_sections);
}

QWidget* SetupManagerSidebar::makeEditor(int index) {
    auto* editor = new ActionEditor(m_model, index, m_services.pickers, this);
    connect(editor, &ActionEditor::backRequested, this, &SetupManagerSidebar::clearSelection);
    return editor;
}

void SetupManagerSidebar::duplicate(int index) {
    const ItemListEdits::Result r =
        ItemListEdits::duplicated(m_model.items(Domain::setupManager), index,
                                  DomainSelection::selected(m_editor, Domain::setupManager));
    m_model.setItems(r.items, Domain::setupManager);
    DomainSelection::select(m_editor, Domain::setupManager, r.selection);
}
