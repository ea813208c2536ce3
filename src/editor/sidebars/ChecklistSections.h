#pragma once

#include "AccordionSections.h"
#include "SidebarServices.h"

class EditorState;
class ProjectModel;

// The Setup Checklist sidebar's accordion: "Checklist window & behavior",
// "Steps (n)", the Welcome screen, the PPPC & Login Items profile and
// "Advanced", one open at a time (EditorState::openChecklistSection). The
// step count follows the project.
class ChecklistSections : public AccordionSections {
    Q_OBJECT
public:
    ChecklistSections(ProjectModel& model, EditorState& editor, SidebarServices services,
                      QWidget* parent = nullptr);

    static QWidget* windowFields(ProjectModel& model, const PickerContext& pickers, QWidget* parent);
    static QWidget* advancedFields(ProjectModel& model, const PickerContext& pickers, QWidget* parent);

private:
    void updateTitles();

    ProjectModel& m_model;
    AccordionSection* m_steps;
};
