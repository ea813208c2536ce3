#pragma once

#include "AccordionSections.h"
#include "SidebarServices.h"

class EditorState;
class ProjectModel;

// The Setup Manager sidebar's accordion: "Branding & Messages", "Actions (n)",
// "User Entry (n)", "Finish, Help & Settings" and "Advanced", one open at a
// time (EditorState::openSetupManagerSection). The counts follow the project.
class SetupManagerSections : public AccordionSections {
    Q_OBJECT
public:
    SetupManagerSections(ProjectModel& model, EditorState& editor, SidebarServices services,
                         QWidget* parent = nullptr);

    static QWidget* brandingFields(ProjectModel& model, const PickerContext& pickers, QWidget* parent);
    static QWidget* finishFields(ProjectModel& model, QWidget* parent);

private:
    void updateTitles();

    ProjectModel& m_model;
    AccordionSection* m_actions;
    AccordionSection* m_userEntry;
};
