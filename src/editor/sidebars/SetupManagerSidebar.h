#pragma once

#include "ItemSidebar.h"

#include "editor/fields/ActionEditor.h"

class SetupManagerSections;

// The left column of a project window on the Setup Manager tab
// ("editor.sidebar.setupManager"): the action editor while a valid action is
// selected, the accordion of sections otherwise (ItemSidebar).
class SetupManagerSidebar : public ItemSidebar {
    Q_OBJECT
public:
    SetupManagerSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                        QWidget* parent = nullptr);

    SetupManagerSections* sections() const { return m_sections; }
    // The action editor now shown, or null.
    ActionEditor* actionEditor() const { return qobject_cast<ActionEditor*>(itemEditor()); }

protected:
    QWidget* makeEditor(int index) override;
    void duplicate(int index) override;

private:
    SetupManagerSections* m_sections;
};
