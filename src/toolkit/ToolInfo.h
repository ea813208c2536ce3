#pragma once

#include <QString>
#include <QStringList>

// What the tool-page kit shows of one tool. The tool catalogue lives with the
// tools window, above this library, and describes its tools to the kit in
// this form.
struct ToolInfo {
    QString id; // the stored key (favourites, collapsed guides)
    QString title;
    QString blurb;
    QString symbol;     // system symbol name of its icon
    QString groupTitle; // "Profile helpers", "Identity", …
    QString whenToUse;
    QStringList steps;

    bool operator==(const ToolInfo&) const = default;
};
