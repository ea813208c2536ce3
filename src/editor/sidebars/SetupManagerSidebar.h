#pragma once

#include "SidebarServices.h"

#include <QPointer>
#include <QWidget>

#include "editor/fields/ActionEditor.h"
class EditorState;
class ProjectModel;
class SetupManagerSections;

// The left column of a project window on the Setup Manager tab
// ("editor.sidebar.setupManager"): the action editor while a valid action is
// selected, the accordion of sections otherwise. It carries out the Edit
// menu's Duplicate Item, Move Item Up and Move Item Down on the selected
// action, in the front project window only.
class SetupManagerSidebar : public QWidget {
    Q_OBJECT
public:
    SetupManagerSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                        QWidget* parent = nullptr);

    SetupManagerSections* sections() const { return m_sections; }
    // The action editor now shown, or null.
    ActionEditor* actionEditor() const { return m_actionEditor; }

    void duplicateSelected();
    void moveSelected(int delta);

private:
    void showFace();
    std::optional<int> validSelection() const;

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;
    SetupManagerSections* m_sections;
    QPointer<ActionEditor> m_actionEditor;
};
