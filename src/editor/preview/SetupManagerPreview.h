#pragma once

#include "Scene.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class EditorState;
class LookButton;
class ProjectModel;
class QVariantAnimation;
class TestRunController;
class ToggleSwitch;
class ToneLabel;
class UserEntryPanel;

// The preview pane of the Setup Manager tab: "▶ Test run", "Reset" and the
// "Show user entry" switch above a live mock-up of Setup Manager's window,
// scaled to the pane, and a caption. It owns the simulated run and the values
// last saved in the user-entry panel; it follows every change of the project's
// Setup Manager configuration and never writes it.
class SetupManagerPreview : public QWidget {
    Q_OBJECT
public:
    SetupManagerPreview(ProjectModel& model, EditorState& editor, QWidget* parent = nullptr);
    ~SetupManagerPreview() override;

    TestRunController& run() const { return *m_run; }
    // The mock-up as it is drawn now, in its own 800 × 650 points.
    const Scene& scene() const { return m_scene; }
    // The scale the window is drawn at (at most 1).
    qreal scale() const;
    // Where the 800 × 650 window lies in the pane.
    QRect windowRect() const;
    const QMap<QString, QString>& savedUserEntry() const { return m_saved; }
    UserEntryPanel* userEntryPanel() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    friend class SetupManagerStage;
    void configurationChanged();
    void runChanged();
    void rebuild();
    void syncPanel();
    void startRun();
    void resetRun();
    void userEntrySaved(const QMap<QString, QString>& values);
    bool panelVisible() const;

    ProjectModel& m_model;
    TestRunController* m_run;
    QMap<QString, QString> m_saved;
    bool m_showPanelWhileIdle = false;
    Scene m_scene;
    LookButton* m_testRun;
    LookButton* m_reset;
    ToggleSwitch* m_showUserEntry;
    QWidget* m_stage;
    ToneLabel* m_caption;
    QPointer<UserEntryPanel> m_panel;
    QVariantAnimation* m_slide;
    QVariantAnimation* m_grow;
    double m_stripPosition = 0;
    double m_shownProgress = 0;
};
