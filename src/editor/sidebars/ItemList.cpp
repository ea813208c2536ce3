#include "ItemList.h"

#include "look/Tokens.h"
#include "model/Uuid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidgetItem>

#include <algorithm>

ItemList::ItemList(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_token(Uuid::make()) {
    setObjectName(QStringLiteral("itemList"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ItemList::setItems(const QList<ConfigDict>& items) {
    for (int i = int(m_rows.size()) - 1; i >= int(items.size()); --i)
        release(i);
    m_items = items;
    const int n = int(items.size());
    m_rows.resize(n, nullptr);
    m_shapes.resize(n);
    for (int i = 0; i < n; ++i)
        m_shapes[i] = m_callbacks.shape ? m_callbacks.shape(i, items.at(i)) : 0;
    for (int i = 0; i < n; ++i)
        if (QWidget* row = m_rows.at(i))
            make(i, row);
    relayout();
}

QWidget* ItemList::make(int index, QWidget* reuse) {
    QWidget* row = m_callbacks.row ? m_callbacks.row(index, m_items.at(index), reuse) : nullptr;
    if (!row)
        row = reuse ? reuse : new QWidget(this);
    if (row != reuse) {
        row->setParent(this);
        row->installEventFilter(this);
        if (reuse) {
            // A row may be the one whose button asked for this change: it goes later.
            m_rowIndex.remove(reuse);
            reuse->hide();
            reuse->deleteLater();
        }
        m_rows[index] = row;
        m_rowIndex.insert(row, index);
        row->show();
    }
    const QWidgetItem measure(row);
    const int height = measure.sizeHint().height();
    m_widthHints = m_widthHints.expandedTo({measure.sizeHint().width(), measure.minimumSize().width()});
    m_shapeHeights.insert(m_shapes.at(index), height);
    if (index < m_heights.size())
        m_heights[index] = height;
    return row;
}

void ItemList::release(int index) {
    QWidget* row = m_rows.value(index);
    if (!row)
        return;
    m_rows[index] = nullptr;
    m_rowIndex.remove(row);
    row->hide();
    row->deleteLater();
}

void ItemList::relayout() {
    const int n = int(m_items.size());
    m_heights.resize(n);
    m_tops.resize(n);
    for (int i = 0; i < n; ++i) {
        if (!m_rows.at(i) && !m_shapeHeights.contains(m_shapes.at(i)))
            make(i, nullptr); // the first of its shape: its height is measured on it
        m_heights[i] = m_rows.at(i) ? QWidgetItem(m_rows.at(i)).sizeHint().height()
                                    : m_shapeHeights.value(m_shapes.at(i));
    }
    int top = topDropZone;
    for (int i = 0; i < n; ++i) {
        m_tops[i] = top;
        top += m_heights.at(i) + gap;
    }
    updateGeometry();
    placeRows();
}

QRect ItemList::shownArea() const {
    if (!isVisible())
        return {};
    QRect area = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        area &= w->parentWidget()->rect().translated(-offset);
    }
    return area;
}

void ItemList::placeRows() {
    if (m_placing)
        return;
    m_placing = true;
    QRect area = shownArea();
    if (!isVisible() && m_shownOnce) {
        // Hidden for a while (an item's editor in its place, a closed section):
        // the rows made for where the list stood stay for its return.
        for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it)
            if (const QRect place = rowRect(it.value()); place != m_rows.at(it.value())->geometry())
                m_rows.at(it.value())->setGeometry(place);
        m_placing = false;
        return;
    }
    if (area.isEmpty() && !isVisible()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = QRect(0, 0, std::max(width(), 1), screen ? screen->availableGeometry().height() : 1000);
    }
    // A screen's height beyond either edge is made too, so a scroll of a few
    // rows finds them there; until the list is first drawn only what it shows is
    // made, the rest right after, so the window's first frame waits for no more.
    const int margin = std::max(area.height(), 200);
    const auto near = [&](int i, int from, int to) {
        return !area.isEmpty() && m_tops.at(i) <= to && m_tops.at(i) + m_heights.at(i) >= from;
    };
    QList<int> far;
    for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it)
        if (!near(it.value(), area.top() - margin, area.bottom() + margin))
            far.append(it.value());
    for (int i : far)
        release(i);
    const int from = m_drawnOnce ? area.top() - margin : area.top();
    const int to = m_drawnOnce ? area.bottom() + margin : area.bottom();
    bool moved = false;
    const int n = int(m_items.size());
    const int first =
        std::max(0, int(std::upper_bound(m_tops.begin(), m_tops.end(), from) - m_tops.begin()) - 1);
    for (int i = first; i < n && !area.isEmpty() && m_tops.at(i) <= to; ++i) {
        if (!near(i, from, to))
            continue;
        QWidget* row = m_rows.at(i);
        if (!row) {
            const int expected = m_heights.at(i);
            row = make(i, nullptr);
            moved = moved || m_heights.at(i) != expected;
        }
        if (row->geometry() != rowRect(i))
            row->setGeometry(rowRect(i));
    }
    m_placing = false;
    if (moved)
        relayout(); // a row came out of another height than its shape's: the places below move
}

QRect ItemList::rowRect(int index) const {
    return QRect(0, m_tops.value(index), width(), m_heights.value(index));
}

QWidget* ItemList::rowAt(int index) const {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    if (QWidget* row = m_rows.at(index))
        return row;
    auto* self = const_cast<ItemList*>(this);
    QWidget* row = self->make(index, nullptr);
    row->setGeometry(rowRect(index));
    return row;
}

int ItemList::totalHeight() const {
    int height = topDropZone;
    for (int h : m_heights)
        height += h + gap;
    return height;
}

QSize ItemList::sizeHint() const {
    return {m_widthHints.width(), m_items.isEmpty() ? topDropZone + gap : totalHeight()};
}

QSize ItemList::minimumSizeHint() const {
    return {m_widthHints.height(), sizeHint().height()};
}

void ItemList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRows();
}

void ItemList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shownOnce = true;
    watchAncestors();
    placeRows();
}

void ItemList::watchAncestors() {
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    // A scroll moves the sidebar's content, an ancestor: what is on screen changes with it.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

QMenu* ItemList::contextMenuFor(int index, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemList.menu"));
    QAction* duplicate = menu->addAction(QStringLiteral("Duplicate"));
    duplicate->setObjectName(QStringLiteral("itemList.duplicate"));
    QAction* remove = menu->addAction(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("itemList.delete"));
    connect(duplicate, &QAction::triggered, this, [this, index] {
        if (m_callbacks.onDuplicate)
            m_callbacks.onDuplicate(index);
    });
    connect(remove, &QAction::triggered, this, [this, index] {
        if (m_callbacks.onDelete)
            m_callbacks.onDelete(index);
    });
    return menu;
}

void ItemList::contextMenuEvent(QContextMenuEvent* event) {
    for (int i = 0; i < m_items.size(); ++i) {
        if (rowRect(i).contains(event->pos())) {
            QMenu* menu = contextMenuFor(i, this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPos());
            return;
        }
    }
}

int ItemList::destinationAt(const QPoint& pos) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (pos.y() < rowRect(i).center().y())
            return i;
    return int(m_items.size());
}

QList<ConfigDict> ItemList::applyMove(const QList<ConfigDict>& items, const QList<int>& sources,
                                      int destination) {
    QList<int> from;
    for (int s : sources)
        if (s >= 0 && s < items.size() && !from.contains(s))
            from.append(s);
    std::sort(from.begin(), from.end());
    destination = std::clamp(destination, 0, int(items.size()));
    QList<ConfigDict> moving;
    QList<ConfigDict> rest;
    int insertAt = destination;
    for (int i = 0; i < items.size(); ++i) {
        if (from.contains(i)) {
            moving.append(items.at(i));
            if (i < destination)
                --insertAt;
        } else {
            rest.append(items.at(i));
        }
    }
    for (int k = 0; k < moving.size(); ++k)
        rest.insert(insertAt + k, moving.at(k));
    return rest;
}

int ItemList::indexOfRow(const QObject* row) const {
    return m_rowIndex.value(row, -1);
}

bool ItemList::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOfRow(watched);
    if (index < 0) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            placeRows();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressRow = index;
        }
    } else if (event->type() == QEvent::MouseMove && m_pressAt && m_pressRow == index) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->buttons() & Qt::LeftButton) &&
            (mouse->globalPosition().toPoint() - *m_pressAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_pressAt.reset();
            startDrag(index);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressAt.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void ItemList::startDrag(int index) {
    QWidget* row = m_rows.value(index);
    if (!row)
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(dragMime),
                  (m_token + QLatin1Char(':') + QString::number(index)).toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(row->grab());
    drag->setHotSpot(row->mapFromGlobal(QCursor::pos()));
    drag->exec(Qt::MoveAction);
}

std::optional<int> ItemList::ownDragSource(const QMimeData* mime) const {
    const QString text = QString::fromUtf8(mime->data(QString::fromLatin1(dragMime)));
    const QString prefix = m_token + QLatin1Char(':');
    if (!text.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int index = text.mid(prefix.size()).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

void ItemList::dragEnterEvent(QDragEnterEvent* event) {
    if (ownDragSource(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ItemList::dragMoveEvent(QDragMoveEvent* event) {
    if (!ownDragSource(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int to = destinationAt(event->position().toPoint());
    if (m_dropIndex != to) {
        m_dropIndex = to;
        update();
    }
}

void ItemList::dragLeaveEvent(QDragLeaveEvent*) {
    m_dropIndex.reset();
    update();
}

void ItemList::dropEvent(QDropEvent* event) {
    m_dropIndex.reset();
    update();
    const std::optional<int> from = ownDragSource(event->mimeData());
    if (!from) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int to = destinationAt(event->position().toPoint());
    if (m_callbacks.onMove)
        m_callbacks.onMove({*from}, to);
}

void ItemList::paintEvent(QPaintEvent*) {
    if (!m_drawnOnce) {
        m_drawnOnce = true;
        QTimer::singleShot(0, this, &ItemList::placeRows);
    }
    if (!m_dropIndex)
        return;
    // The insertion marker, in the gap the rows would open.
    int y = topDropZone - gap / 2;
    if (*m_dropIndex > 0 && *m_dropIndex <= m_items.size())
        y = rowRect(*m_dropIndex - 1).bottom() + gap / 2 + 1;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tokens::accent(Tokens::isDark(palette())), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, y), QPointF(width() - 6, y));
}
