#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class FilePanels;
class ProjectModel;
class ToneLabel;

// The body of the "PPPC & Login Items profile" section: what the support
// profile is for, "Save PPPC + Login Items Profile…" ("saveChecklistPPPC"),
// "Copy XML" ("copyChecklistPPPC") and the outcome line
// ("checklistPPPC.result"). The profile is built anew from the project on
// every press.
class PPPCSection : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* proposedName = "Setup Checklist - PPPC and Login Items.mobileconfig";

    // `panels` asks where to save, proposing proposedName.
    PPPCSection(ProjectModel& model, FilePanels& panels, QWidget* parent = nullptr);

    void save();
    void copyXML();
    // The whole property-list document of the support profile.
    static QByteArray profileData(ProjectModel& model);

private:
    void showResult(const QString& text, bool failed);

    ProjectModel& m_model;
    FilePanels& m_panels;
    ToneLabel* m_result;
};
