#pragma once

#include "Scene.h"
#include "TestRunController.h"

#include "model/ActionKind.h"
#include "model/ConfigDict.h"

#include <QColor>
#include <QList>

#include <initializer_list>

// The row of action tiles in the Setup Manager mock-up: one upright tile per
// enrollment action (icon, status badge, label on the tile's surface), slid so
// that the run's current tile sits in the middle, enlarged and lifted.
namespace ActionStrip {

constexpr qreal tileWidth = 125;
constexpr qreal tileHeight = 160;
constexpr qreal spacing = 22;
constexpr qreal pitch = tileWidth + spacing;
constexpr qreal height = 200;

// The enrollment actions the window shows, the dictionaries of the list in
// order. Taken from a stored list it shares that list instead of copying
// every dictionary, so a new configuration costs next to nothing to show.
class Actions {
public:
    Actions() = default;
    Actions(std::initializer_list<ConfigDict> dicts);
    Actions(const QList<ConfigDict>& dicts);
    // The list as stored; elements that are no dictionaries are left out.
    explicit Actions(const ConfigArray& list);
    // The "enrollmentActions" of a Setup Manager configuration.
    static Actions of(const ConfigDict& config);

    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const ConfigDict& operator[](qsizetype i) const { return m_values[i].dict(); }
    void append(const ConfigDict& dict) { m_values.append(ConfigValue(dict)); }

private:
    ConfigArray m_values; // dictionaries only
};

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
void add(Scene& scene, const QRectF& area, const Actions& actions, const ConfigDict& config,
         const QColor& accent, const Run& run, double position);

// The globe in the banner's corner, with a shield when the configuration has network checks.
void addGlobe(Scene& scene, const QRectF& rect, bool hasChecks);

} // namespace ActionStrip
