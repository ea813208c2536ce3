#pragma once

#include "model/ConfigDict.h"

#include <QString>

// One ready-made enrollment action or checklist step. The dictionary is what
// choosing the item inserts; label and icon only present it.
struct LibraryItem {
    QString id; // "<category name>/<label>", unique within one library
    QString label;
    QString icon;
    ConfigDict dict;

    friend bool operator==(const LibraryItem&, const LibraryItem&) = default;
};
