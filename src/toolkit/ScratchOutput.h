#pragma once

#include <QDateTime>
#include <QString>

// One output kept in the scratchpad of the tools window.
struct ScratchOutput {
    QString id;   // UUID text
    QString name; // listed under this name
    QString from; // the tool or panel it came from
    QString text;
    QDateTime savedAt;

    bool operator==(const ScratchOutput&) const = default;
};
