#pragma once

#include "model/ConfigDict.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QMimeData;
class QVBoxLayout;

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
//       .onMove = [this](const QList<int>& from, int to) { write(ItemList::applyMove(items(), from, to)); },
//       .onDelete = [this](int i) { remove(i); },
//       .onDuplicate = [this](int i) { duplicate(i); },
//   });
//   list->setItems(model.items(Domain::setupChecklist));
//
// `row` is asked for every item on every setItems(); it gets back the widget
// it built for that position last time (or null) and returns it updated, or a
// new one. Rows are identified by position, so an item keeps its row (and the
// row its focus) while the list changes around it.
class ItemList : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 4;
    static constexpr int topDropZone = 18;

    struct Callbacks {
        std::function<QWidget*(int index, const ConfigDict& item, QWidget* reuse)> row{};
        // Offsets of the dragged rows and the offset they land in front of, in
        // the list as it was before the move (n: after the last item).
        std::function<void(const QList<int>& sources, int destination)> onMove{};
        std::function<void(int index)> onDelete{};
        std::function<void(int index)> onDuplicate{};
    };

    explicit ItemList(Callbacks callbacks, QWidget* parent = nullptr);

    void setItems(const QList<ConfigDict>& items);
    int count() const { return int(m_rows.size()); }
    QWidget* rowAt(int index) const { return m_rows.value(index); }
    // The strip plus each row's height and gap.
    int totalHeight() const;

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

private:
    std::optional<int> ownDragSource(const QMimeData* mime) const;
    int indexOfRow(const QObject* row) const;
    void startDrag(int index);

    Callbacks m_callbacks;
    QString m_token;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
    std::optional<int> m_dropIndex;
    std::optional<QPoint> m_pressAt;
    int m_pressRow = -1;
};
