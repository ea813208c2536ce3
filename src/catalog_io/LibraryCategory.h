#pragma once

#include "LibraryItem.h"

#include <QList>
#include <QString>

// A named group of library items, in display order.
struct LibraryCategory {
    QString name;
    QList<LibraryItem> items;

    friend bool operator==(const LibraryCategory&, const LibraryCategory&) = default;
};
