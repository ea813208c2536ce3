#pragma once

#include "Scene.h"
#include "TestRunController.h"

#include "model/ActionKind.h"
#include "model/ConfigDict.h"

#include <QColor>
#include <QList>

// The row of action tiles in the Setup Manager mock-up: one upright tile per
// enrollment action (icon, status badge, label on the tile's surface), slid so
// that the run's current tile sits in the middle, enlarged and lifted.
namespace ActionStrip {

constexpr qreal tileWidth = 125;
constexpr qreal tileHeight = 160;
constexpr qreal spacing = 22;
constexpr qreal pitch = tileWidth + spacing;
constexpr qreal height = 200;

struct Run {
    TestRunController::State state = TestRunController::State::idle;
    QList<TestRunController::TileState> tileStates;
};

// The run's current tile: the running one, else the last when finished, else
// the last done, else 0.
int currentIndex(const Run& run, qsizetype actionCount);
QString kindName(ActionKind kind);
QString fallbackIcon(ActionKind kind);
// The label under a tile (none when "hideActionLabels" is the bool true).
std::optional<QString> tileLabel(const ConfigDict& action, const ConfigDict& config);

// Adds the strip's items for `area` (800 wide, 200 high). `position` is the
// index the strip is centred on (the current index, or between two while it
// slides).
void add(Scene& scene, const QRectF& area, const QList<ConfigDict>& actions, const ConfigDict& config,
         const QColor& accent, const Run& run, double position);

// The globe in the banner's corner, with a shield when the configuration has network checks.
void addGlobe(Scene& scene, const QRectF& rect, bool hasChecks);

} // namespace ActionStrip
