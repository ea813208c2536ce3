#pragma once

#include "ItemRow.h"

#include "catalog_io/LibraryCategory.h"

#include <QList>
#include <QString>

#include <functional>

class IconDropStatus;
class QLayout;
class QWidget;
class ToneLabel;

// The parts the Actions and Steps sections share: the eyebrowed block of
// pills, the library of items by category, the drop status line, and the
// rows handed back to the item list.
namespace SectionBlocks {

// A block under an eyebrow, 6 points of padding above; `pills` gets the
// wrapping layout to fill.
QWidget* pillBlock(const QString& eyebrow, const std::function<void(QWidget* pills, QLayout* wrap)>& fill,
                   QWidget* parent);
// One library pill per item, by category ("<idPrefix><label>"); a press
// hands the item to `onPick`.
QWidget* libraryBlock(const QString& eyebrow, const QList<LibraryCategory>& categories,
                      const QString& idPrefix, const std::function<void(const LibraryItem&)>& onPick,
                      QWidget* parent);
// The status line: shown with the status's message, in the error colour for
// a failure.
void showDropStatus(ToneLabel* line, const IconDropStatus& status);
// The row `reuse` updated with `data`, or a new one.
QWidget* row(QWidget* reuse, ItemRow::Data data, QWidget* parent);

} // namespace SectionBlocks
