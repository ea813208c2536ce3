#pragma once

#include "Scene.h"

#include "model/ConfigDict.h"
#include "model/StepKind.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The mock-up of the Setup Checklist window on its 820-point stage: the
// mocked title bar, the sidebar of steps ("Suggested" and "Completed"), and
// the main column with the shown step's picture, title, message, a drawing
// of the step's own controls and the footer; placed left, right, centred or
// in focus mode over its backdrop as the step asks.
namespace ChecklistScene {

constexpr qreal stageWidth = 820;

struct Input {
    ConfigDict config;
    QList<ConfigDict> steps;
    std::optional<int> selectedStep; // the editor's
    std::optional<int> previewStep;  // clicked in the mocked sidebar
    int currentStep = 0;             // the walkthrough's
    QSet<int> doneSteps;
    bool allStepsDone = false;
    bool dark = false;
};

std::optional<int> shownIndex(const Input& in);
QString windowPosition(const std::optional<ConfigDict>& step);
bool showSidebar(const std::optional<ConfigDict>& step);
bool isDone(const Input& in);
QString caption(const Input& in);

// Shared rules of the preview and its sidebar.
StepKind kindOf(const ConfigDict& step);
QString kindTitle(StepKind kind);
QString kindSymbol(StepKind kind);
QColor accent(const ConfigDict& config);
QColor stepTint(const ConfigDict& step, const ConfigDict& config);
QString stripMarkers(QString text);
QString buttonLabel(const ConfigDict& step);
QStringList dockModes(const ConfigDict& step);
QString dockItemName(const QString& item);

// The stage, 820 points wide, as tall as its content.
Scene build(const Input& in);

} // namespace ChecklistScene
