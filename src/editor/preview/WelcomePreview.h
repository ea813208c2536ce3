#pragma once

#include "Scene.h"

#include <QWidget>

class EditorState;
class ProjectModel;
class ToneLabel;
class WelcomeCard;

// The preview pane of the Welcome section: the Welcome screen's card, as
// wide as the pane allows (at most 760 points, 1.6 : 1), and a caption. It
// follows every change of the project's Welcome configuration.
class WelcomePreview : public QWidget {
    Q_OBJECT
public:
    WelcomePreview(ProjectModel& model, EditorState& editor, QWidget* parent = nullptr);

    const Scene& scene() const { return m_scene; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class WelcomeCard;
    void rebuild();

    ProjectModel& m_model;
    Scene m_scene;
    WelcomeCard* m_card;
    ToneLabel* m_caption;
};
