#include "ActionKindStyle.h"

#include <QHash>

const ActionKindStyle& ActionKindStyle::of(ActionKind kind) {
    static const QHash<ActionKind, ActionKindStyle> table{
        {ActionKind::shell, {"Shell", "#5856D6", "symbol:terminal"}},
        {ActionKind::policy, {"Policy", "#007AFF", "symbol:arrow.triangle.2.circlepath"}},
        {ActionKind::installomator, {"Installomator", "#34C759", "symbol:arrow.down.circle"}},
        {ActionKind::watchPath, {"Watch Path", "#FF9500", "symbol:folder"}},
        {ActionKind::wait, {"Wait", "#8E8E93", "symbol:hourglass"}},
        {ActionKind::waitForUserEntry, {"User Entry", "#AF52DE", "symbol:person.crop.circle"}},
        {ActionKind::recon, {"Inventory", "#30B0C7", "symbol:doc.text"}},
        {ActionKind::unknown, {"Unknown", "#FF3B30", "symbol:gearshape"}},
    };
    return *table.find(kind);
}
