#pragma once

#include "model/ConfigDict.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QMimeData;

// The reorderable list of a sidebar's items (Setup Manager actions, Setup
// Checklist steps). It shows one caller-built row per item under an 18-point
// drop strip, 4 points apart, and never scrolls: its height is its rows', and
// the sidebar scrolls as a whole. It owns no model data: a drag-reorder, and
// the "Duplicate" and "Delete" entries of a row's context menu, are reported
// through the callbacks, and the caller writes the model and hands the new
// items back with setItems().
//
//   auto* list = new ItemList({
//       .row = [this](int i, const ConfigDict& item, QWidget* reuse) { return rowFor(i, item, reuse); },
//       .shape = [this](int i, const ConfigDict& item) { return shapeOf(i, item); },
//       .onMove = [this](const QList<int>& from, int to) { write(ItemList::applyMove(items(), from, to)); },
//       .onDelete = [this](int i) { remove(i); },
//       .onDuplicate = [this](int i) { duplicate(i); },
//   });
//   list->setItems(model.items(Domain::setupChecklist));
//
// Rows are made only for the items on screen and a screen's height around
// them (the first screenful while the list is not shown), so a list of
// thousands costs what one screen of rows costs; the others are space of the
// height their shape says (items of one `shape` have rows of one height,
// measured on the first row made of it; without `shape` all are of one).
// `row` is asked for every made row on every setItems() and for a row coming
// on screen; it gets back the widget it built for that position last time (or
// null) and returns it updated, or a new one. Rows are identified by
// position, so an item keeps its row (and the row its focus) while the list
// changes around it.
class ItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 4;
    static constexpr int topDropZone = 18;

    struct Callbacks {
        std::function<QWidget*(int index, const ConfigDict& item, QWidget* reuse)> row{};
        std::function<int(int index, const ConfigDict& item)> shape{};
        // Offsets of the dragged rows and the offset they land in front of, in
        // the list as it was before the move (n: after the last item).
        std::function<void(const QList<int>& sources, int destination)> onMove{};
        std::function<void(int index)> onDelete{};
        std::function<void(int index)> onDuplicate{};
    };

    explicit ItemList(Callbacks callbacks, QWidget* parent = nullptr);

    void setItems(const QList<ConfigDict>& items);
    int count() const { return int(m_items.size()); }
    // The row of `index`, made now if it was not.
    QWidget* rowAt(int index) const;
    // The strip plus each row's height and gap.
    int totalHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The row's menu: "Duplicate", then "Delete" (destructive), both enabled.
    QMenu* contextMenuFor(int index, QWidget* parent);
    // Where a drop at `pos` (in this widget) lands, in the move convention.
    int destinationAt(const QPoint& pos) const;
    // The list after moving the items at `sources` in front of `destination`.
    static QList<ConfigDict> applyMove(const QList<ConfigDict>& items, const QList<int>& sources,
                                       int destination);

    static constexpr const char* dragMime = "application/x-tessellon-item-row";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<int> ownDragSource(const QMimeData* mime) const;
    int indexOfRow(const QObject* row) const;
    void startDrag(int index);

    QRect rowRect(int index) const;
    // Makes (or updates) the row of `index` through the callback and measures it.
    QWidget* make(int index, QWidget* reuse);
    void release(int index);
    // Heights and places of all items again, then placeRows().
    void relayout();
    // Makes the rows near the part on screen, lets go of the others, places the made ones.
    void placeRows();
    QRect shownArea() const;
    void watchAncestors();

    Callbacks m_callbacks;
    QString m_token;
    QList<ConfigDict> m_items;
    QList<int> m_shapes;
    QHash<int, int> m_shapeHeights;
    QList<int> m_heights;
    QList<int> m_tops;
    QList<QWidget*> m_rows; // by position, null while not made
    QHash<const QObject*, int> m_rowIndex;
    QList<QPointer<QWidget>> m_watched;
    QSize m_widthHints; // the widest made row's hint and minimum
    bool m_placing = false;
    bool m_shownOnce = false;
    bool m_drawnOnce = false;
    std::optional<int> m_dropIndex;
    std::optional<QPoint> m_pressAt;
    int m_pressRow = -1;
};
