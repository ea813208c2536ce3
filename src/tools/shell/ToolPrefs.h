#pragma once

#include "Tool.h"

#include <QList>
#include <QString>

class UserDefaults;

// The favourite and recent tools as each is kept in one user default
// (Defaults::favoriteTools, Defaults::recentTools): the tools' identifiers
// joined by "|", nothing else.
namespace ToolPrefs {

// How many recent tools are stored, and how many of them the rail shows.
inline constexpr int storedRecentsLimit = 8;
inline constexpr int railRecentsLimit = 5;

QString encode(const QList<Tool>& tools);
// Splits at "|", skips empty pieces and pieces that name no tool; order and
// repeats are kept.
QList<Tool> decode(const QString& raw);
// Without every occurrence of the tool when it is listed, else with it appended.
QList<Tool> toggle(Tool tool, const QList<Tool>& tools);
// The tool, then the others without it, cut to `limit` (not negative).
QList<Tool> pushRecent(Tool tool, const QList<Tool>& recents, int limit);
// The recents that are not favourites, in order, cut to `limit` (not negative).
QList<Tool> railRecents(const QList<Tool>& recents, const QList<Tool>& favorites, int limit);

// The stored texts, with the defaults that apply while a key is absent.
QString favoritesRaw(const UserDefaults& defaults);
QString recentsRaw(const UserDefaults& defaults);
QList<Tool> favorites(const UserDefaults& defaults);
QList<Tool> recents(const UserDefaults& defaults);
// Stars or un-stars the tool in the favourites.
void toggleFavorite(Tool tool, UserDefaults& defaults);
// Puts the tool first in the recents, keeping the stored number of recents.
void recordOpened(Tool tool, UserDefaults& defaults);
// Removes both keys, so the default favourites and no recents apply again.
void reset(UserDefaults& defaults);

} // namespace ToolPrefs
