#include "ToolPrefs.h"

#include "BuiltInToolCatalogue.h"

#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "toolkit/ToolList.h"

#include <QStringList>

#include <algorithm>

namespace ToolPrefs {

namespace {
QList<Tool> firstOf(const QList<Tool>& tools, int limit) {
    Q_ASSERT(limit >= 0);
    return tools.mid(0, std::max(limit, 0));
}
} // namespace

QString encode(const QList<Tool>& tools) {
    QStringList ids;
    for (Tool tool : tools)
        ids.append(tool.rawValue());
    return ToolList::encode(ids);
}

QList<Tool> decode(const QString& raw) {
    // The same reading as the tool-page frame's, so both see one list.
    static const BuiltInToolCatalogue catalogue;
    QList<Tool> tools;
    for (const QString& id : ToolList::decode(raw, catalogue))
        tools.append(*Tool::fromRawValue(id));
    return tools;
}

QList<Tool> toggle(Tool tool, const QList<Tool>& tools) {
    if (!tools.contains(tool))
        return QList<Tool>(tools) << tool;
    QList<Tool> rest = tools;
    rest.removeAll(tool);
    return rest;
}

QList<Tool> pushRecent(Tool tool, const QList<Tool>& recents, int limit) {
    QList<Tool> next{tool};
    for (Tool other : recents)
        if (other != tool)
            next.append(other);
    return firstOf(next, limit);
}

QList<Tool> railRecents(const QList<Tool>& recents, const QList<Tool>& favorites, int limit) {
    QList<Tool> shown;
    for (Tool tool : recents)
        if (!favorites.contains(tool))
            shown.append(tool);
    return firstOf(shown, limit);
}

QString favoritesRaw(const UserDefaults& defaults) {
    return Defaults::favoriteTools.value(defaults);
}

QString recentsRaw(const UserDefaults& defaults) {
    return Defaults::recentTools.value(defaults);
}

QList<Tool> favorites(const UserDefaults& defaults) {
    return decode(favoritesRaw(defaults));
}

QList<Tool> recents(const UserDefaults& defaults) {
    return decode(recentsRaw(defaults));
}

void toggleFavorite(Tool tool, UserDefaults& defaults) {
    Defaults::favoriteTools.set(encode(toggle(tool, favorites(defaults))), defaults);
}

void recordOpened(Tool tool, UserDefaults& defaults) {
    Defaults::recentTools.set(encode(pushRecent(tool, recents(defaults), storedRecentsLimit)), defaults);
}

void reset(UserDefaults& defaults) {
    Defaults::favoriteTools.remove(defaults);
    Defaults::recentTools.remove(defaults);
}

} // namespace ToolPrefs
