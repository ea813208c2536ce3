#pragma once

#include "SidebarServices.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include "editor/fields/StepEditor.h"

class ChecklistSections;
class EditorState;
class ProjectModel;

// The left column of a project window on the Setup Checklist tab
// ("editor.sidebar.setupChecklist"): the step editor while a valid step is
// selected, the accordion of sections otherwise. It carries out the Edit
// menu's Duplicate Item, Move Item Up and Move Item Down on the selected
// step, in the front project window only.
class ChecklistSidebar : public QWidget {
    Q_OBJECT
public:
    ChecklistSidebar(ProjectModel& model, EditorState& editor, SidebarServices services,
                     QWidget* parent = nullptr);

    ChecklistSections* sections() const { return m_sections; }
    // The step editor now shown, or null.
    StepEditor* stepEditor() const { return m_stepEditor; }

    void duplicateSelected();
    void moveSelected(int delta);

private:
    void showFace();
    std::optional<int> validSelection() const;

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;
    ChecklistSections* m_sections;
    QPointer<StepEditor> m_stepEditor;
};
