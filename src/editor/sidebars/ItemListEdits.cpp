#include "ItemListEdits.h"

namespace ItemListEdits {

Result removed(const QList<ConfigDict>& items, int index, std::optional<int> selection) {
    if (index < 0 || index >= items.size())
        return {items, selection, false};
    QList<ConfigDict> out = items;
    out.removeAt(index);
    if (selection && *selection == index)
        selection.reset();
    else if (selection && *selection > index)
        selection = *selection - 1;
    return {out, selection, true};
}

Result duplicated(const QList<ConfigDict>& items, int index, std::optional<int> selection) {
    if (index < 0 || index >= items.size())
        return {items, selection, false};
    QList<ConfigDict> out = items;
    out.insert(index + 1, items.at(index));
    return {out, index + 1, true};
}

Result movedBy(const QList<ConfigDict>& items, int index, int delta, std::optional<int> selection) {
    const int target = index + delta;
    if (index < 0 || index >= items.size() || target < 0 || target >= items.size())
        return {items, selection, false};
    QList<ConfigDict> out = items;
    out.move(index, target);
    if (selection && *selection == index)
        selection = target;
    return {out, selection, true};
}

} // namespace ItemListEdits
