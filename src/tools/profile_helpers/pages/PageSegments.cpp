/*
 * Creates a SegmentedPicker with its own style sheet and a given object name, ready to be placed
 * on a page and connected.
 */
#include "tools/profile_helpers/pages/PageSegments.h"

#include "look/SegmentedPicker.h"
#include "look/Tokens.h"

namespace PageSegments {

SegmentedPicker* make(const QStringList& titles, const QString& objectName) {
    auto* picker = new SegmentedPicker(titles);
    picker->setObjectName(objectName);
    // The well colour fills %1 as CSS text, while the text and the checked segment take theirs
    // from the widget's palette.
    picker->setStyleSheet(QStringLiteral("SegmentedPicker { background: %1; border-radius: 6px; }"
                                         "QToolButton { color: palette(window-text); border: none; "
                                         "border-radius: 5px; padding: 3px 10px; }"
                                         "QToolButton:checked { background: palette(base); }")
                              .arg(Tokens::css(Tokens::neutralWell())));
    picker->setCurrent(0);
    return picker;
}

} // namespace PageSegments
