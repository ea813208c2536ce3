#pragma once

#include <QList>
#include <QString>

class LookButton;
class QHBoxLayout;
class QWidget;

// The centred row of controls above a mock-up: the button that starts a run (prominent,
// tinted green, "▶ " before its text), "Reset", then any further controls a little apart.
struct PreviewRunControls {
    QHBoxLayout* row;
    LookButton* start;
    LookButton* reset;

    // `prefix` names the controls ("checklistPreview" gives "checklistPreview.reset");
    // `startName` is the start button's own part of its name.
    static PreviewRunControls make(const QString& prefix, const QString& startText, const QString& startName,
                                   const QList<QWidget*>& extras = {});
};
