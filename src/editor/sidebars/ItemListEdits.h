#pragma once

#include "model/ConfigDict.h"

#include <QList>

#include <optional>

// The list changes both sidebars make to their items and the selection that
// goes with them, as pure functions (the sections write the results):
//
//   auto [items, selection] = ItemListEdits::removed(model.items(domain), i, editor.selectedStep());
//
// An index at or past the end changes nothing.
namespace ItemListEdits {

struct Result {
    QList<ConfigDict> items;
    std::optional<int> selection;
    bool changed = false;
};

// Removing shifts a later selection down by one and clears a selection of the item itself.
Result removed(const QList<ConfigDict>& items, int index, std::optional<int> selection);
// The copy goes right after the original and becomes the selection.
Result duplicated(const QList<ConfigDict>& items, int index, std::optional<int> selection);
// One step up (-1) or down (+1), never past either end; the selection follows the moved item.
Result movedBy(const QList<ConfigDict>& items, int index, int delta, std::optional<int> selection);

} // namespace ItemListEdits
