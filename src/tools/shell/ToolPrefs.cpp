#include "ToolPrefs.h"

#include "BuiltInToolCatalogue.h"

#include "platform/UserDefaults.h"
#include "widgets/ToolList.h"

#include <QStringList>

#include <algorithm>

namespace ToolPrefs {

namespace {
QString key(const char16_t* name) {
    return QString::fromUtf16(name);
}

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

QList<Tool> defaultFavorites() {
    return {Tool::showMeYourID, Tool::computerLookup, Tool::securityPosture, Tool::logCollector};
}

QString favoritesRaw(const UserDefaults& defaults) {
    return defaults.string(key(favoritesKey)).value_or(encode(defaultFavorites()));
}

QString recentsRaw(const UserDefaults& defaults) {
    return defaults.string(key(recentsKey)).value_or(QString());
}

QList<Tool> favorites(const UserDefaults& defaults) {
    return decode(favoritesRaw(defaults));
}

QList<Tool> recents(const UserDefaults& defaults) {
    return decode(recentsRaw(defaults));
}

void toggleFavorite(Tool tool, UserDefaults& defaults) {
    defaults.set(key(favoritesKey), ConfigValue(encode(toggle(tool, favorites(defaults)))));
}

void recordOpened(Tool tool, UserDefaults& defaults) {
    defaults.set(key(recentsKey),
                 ConfigValue(encode(pushRecent(tool, recents(defaults), storedRecentsLimit))));
}

void reset(UserDefaults& defaults) {
    defaults.remove(key(favoritesKey));
    defaults.remove(key(recentsKey));
}

} // namespace ToolPrefs
