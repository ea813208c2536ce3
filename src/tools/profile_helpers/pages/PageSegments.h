#pragma once

#include <QStringList>

class SegmentedPicker;

namespace PageSegments {

// A segmented picker drawn for a tool page's surface (rather than the toolbar's dark
// gradient), its first segment chosen.
SegmentedPicker* make(const QStringList& titles, const QString& objectName);

} // namespace PageSegments
