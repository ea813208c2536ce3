#pragma once

#include "ConfigDict.h"

#include <QList>
#include <QString>

#include <optional>

// The kind of a Setup Manager enrollment action. An action carries no type
// field: its kind is whichever defining key it holds.
enum class ActionKind { shell, policy, installomator, watchPath, wait, waitForUserEntry, recon, unknown };

QString rawValue(ActionKind kind);
std::optional<ActionKind> actionKindFromRaw(const QString& raw);
// All eight kinds in declaration order, unknown included.
const QList<ActionKind>& allActionKinds();

// The key that makes an action this kind; none for unknown.
std::optional<QString> definingKey(ActionKind kind);
// The kind's short name where an action has no label of its own: "Shell",
// "Watch Path", "User Entry", "Inventory", "Unknown" …
QString shortTitle(ActionKind kind);
// "Display name  ·  definingKey", or the display name alone for unknown.
QString menuTitle(ActionKind kind);
bool jamfProOnly(ActionKind kind);

// The first defining key present decides, whatever its value; wait is tested
// last because it is also the option key of a watch-path action.
ActionKind detectActionKind(const ConfigDict& action);
// The starting dictionary of a new action; detectActionKind gives the kind back.
ConfigDict blankAction(ActionKind kind);

inline size_t qHash(ActionKind k, size_t seed = 0) {
    return ::qHash(rawValue(k), seed);
}
