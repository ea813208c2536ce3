#include "tools/profile_helpers/pages/PageSegments.h"

#include "look/SegmentedPicker.h"

namespace PageSegments {

SegmentedPicker* make(const QStringList& titles, const QString& objectName) {
    auto* picker = new SegmentedPicker(titles);
    picker->setObjectName(objectName);
    picker->setStyleSheet(QStringLiteral(
        "SegmentedPicker { background: rgba(128,128,128,0.18); border-radius: 6px; }"
        "QToolButton { color: palette(window-text); border: none; border-radius: 5px; padding: 3px 10px; }"
        "QToolButton:checked { background: palette(base); }"));
    picker->setCurrent(0);
    return picker;
}

} // namespace PageSegments
