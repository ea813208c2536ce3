#pragma once

#include "Scene.h"

#include <QWidget>

#include <optional>

class ChecklistStage;
class EditorState;
class FitToWidth;
class LookButton;
class ProjectModel;
class TestRunController;
class ToneLabel;

// The preview pane of the Setup Checklist tab: "▶ Walk through" and "Reset"
// above a live mock-up of the Setup Checklist window on its 820-point stage,
// scaled down to the pane, and a caption. The step shown is the one selected
// in the editor, else the one last clicked in the mocked sidebar, else the
// one the walkthrough has reached.
class ChecklistPreview : public QWidget {
    Q_OBJECT
public:
    ChecklistPreview(ProjectModel& model, EditorState& editor, QWidget* parent = nullptr);
    ~ChecklistPreview() override;

    TestRunController& run() const { return *m_run; }
    const Scene& scene() const { return m_scene; }
    std::optional<int> previewStep() const { return m_previewStep; }
    QString caption() const;
    qreal scale() const;
    // The mocked window's rectangle in this widget's coordinates.
    QRect windowRect() const;
    // Clicks a row of the mocked sidebar, as the pointer does.
    void clickSidebarRow(int index);

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class ChecklistStage;
    void rebuild();

    ProjectModel& m_model;
    EditorState& m_editor;
    TestRunController* m_run;
    std::optional<int> m_previewStep;
    Scene m_scene;
    bool m_sceneDark = false;
    LookButton* m_walkThrough;
    LookButton* m_reset;
    ChecklistStage* m_stage;
    FitToWidth* m_fit;
    ToneLabel* m_caption;
};
