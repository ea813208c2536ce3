#pragma once

#include "ItemSidebar.h"

#include "editor/fields/StepEditor.h"

class ChecklistSections;

// The left column of a project window on the Setup Checklist tab
// ("editor.sidebar.setupChecklist"): the step editor while a valid step is
// selected, the accordion of sections otherwise (ItemSidebar). Duplicate Item
// gives the copy an identifier of its own.
class ChecklistSidebar : public ItemSidebar {
    Q_OBJECT
public:
    ChecklistSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                     QWidget* parent = nullptr);

    ChecklistSections* sections() const { return m_sections; }
    // The step editor now shown, or null.
    StepEditor* stepEditor() const { return qobject_cast<StepEditor*>(itemEditor()); }

protected:
    QWidget* makeEditor(int index) override;
    void duplicate(int index) override;

private:
    ChecklistSections* m_sections;
};
