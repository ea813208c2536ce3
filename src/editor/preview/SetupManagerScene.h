#pragma once

#include "ActionStrip.h"
#include "Scene.h"
#include "TestRunController.h"

#include "model/ConfigDict.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <optional>

// The mock-up of the window Setup Manager shows during enrollment, 800 × 650
// points: banner with icon and title, message, the action tiles (or the
// user-entry panel's place), progress bar and status line, and the footer
// with the final button. Computed from the configuration and the run.
namespace SetupManagerScene {

constexpr qreal width = 800;
constexpr qreal height = 650;
constexpr qreal bannerHeight = 247;
constexpr qreal panelWidth = 560;

struct Input {
    ConfigDict config;
    ActionStrip::Actions actions;
    ActionStrip::Run run;
    double progress = 0;
    std::optional<qint64> countdown;
    bool userEntryPanelVisible = false;
    QMap<QString, QString> savedUserEntry;
    // What is drawn while the strip slides and the bar grows; none: the run's values.
    std::optional<double> stripPosition;
    std::optional<double> shownProgress;
    // The height the user-entry panel needs at its width of 560 points.
    qreal panelHeight = 200;
};

Scene build(const Input& input);

// Pieces of the window that the preview and tests read.
QColor accent(const ConfigDict& config);
std::optional<ConfigDict> userEntry(const Input& input);
std::optional<QString> finalButtonLabel(const ConfigDict& config, std::optional<qint64> countdown);
QString actionLabel(const ConfigDict& action, const std::optional<ConfigDict>& userEntry);
StyledText statusLine(const Input& input);
// "finalCountdown" as the test run plays it: 60 when it holds no number, below 1 gives 0.
qint64 finalCountdown(const ConfigDict& config);
bool hasUserEntry(const ConfigDict& config);

} // namespace SetupManagerScene
