#pragma once

#include "SidebarServices.h"

#include <QScrollArea>

class AccordionSection;
class EditorState;
class ProjectModel;

// The Setup Manager sidebar's accordion: "Branding & Messages", "Actions (n)",
// "User Entry (n)", "Finish, Help & Settings" and "Advanced", one open at a
// time (EditorState::openSetupManagerSection). The counts follow the project.
class SetupManagerSections : public QScrollArea {
    Q_OBJECT
public:
    SetupManagerSections(ProjectModel& model, EditorState& editor, SidebarServices services,
                         QWidget* parent = nullptr);

    AccordionSection* section(const QString& key) const;

    static QWidget* brandingFields(ProjectModel& model, QWidget* parent);
    static QWidget* finishFields(ProjectModel& model, QWidget* parent);

private:
    void updateTitles();

    ProjectModel& m_model;
    AccordionSection* m_actions;
    AccordionSection* m_userEntry;
};
