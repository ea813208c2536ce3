#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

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
    // Asks where to save, proposing a file name; none when cancelled.
    using SaveChooser = std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)>;
    static constexpr const char* proposedName = "Setup Checklist - PPPC and Login Items.mobileconfig";

    explicit PPPCSection(ProjectModel& model, SaveChooser chooser = {}, QWidget* parent = nullptr);

    void save();
    void copyXML();
    // The whole property-list document of the support profile.
    static QByteArray profileData(ProjectModel& model);
    static SaveChooser dialogChooser();

private:
    void showResult(const QString& text, bool failed);

    ProjectModel& m_model;
    SaveChooser m_chooser;
    ToneLabel* m_result;
};
