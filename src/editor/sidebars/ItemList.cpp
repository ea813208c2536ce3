#include "ItemList.h"

#include "look/Tokens.h"
#include "model/Uuid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

ItemList::ItemList(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_token(Uuid::make()),
      m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("itemList"));
    m_layout->setContentsMargins(0, topDropZone, 0, gap);
    m_layout->setSpacing(gap);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ItemList::setItems(const QList<ConfigDict>& items) {
    while (m_rows.size() > items.size()) {
        QWidget* gone = m_rows.takeLast();
        m_layout->removeWidget(gone);
        // A row may be the one whose button asked for this change: it goes later.
        gone->hide();
        gone->deleteLater();
    }
    for (int i = 0; i < items.size(); ++i) {
        QWidget* old = m_rows.value(i);
        QWidget* row = m_callbacks.row ? m_callbacks.row(i, items.at(i), old) : nullptr;
        if (!row)
            row = new QWidget(this);
        if (row == old)
            continue;
        row->setParent(this);
        row->installEventFilter(this);
        if (old) {
            // The layout hands back the old row's item, which is ours to free.
            delete m_layout->replaceWidget(old, row);
            old->hide();
            old->deleteLater();
            m_rows[i] = row;
        } else {
            m_layout->addWidget(row);
            m_rows.append(row);
        }
        row->show();
    }
    updateGeometry();
}

int ItemList::totalHeight() const {
    int height = topDropZone;
    for (QWidget* row : m_rows)
        height += std::max(row->sizeHint().height(), row->minimumHeight()) + gap;
    return height;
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
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->geometry().contains(event->pos())) {
            QMenu* menu = contextMenuFor(i, this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPos());
            return;
        }
    }
}

int ItemList::destinationAt(const QPoint& pos) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (pos.y() < m_rows.at(i)->geometry().center().y())
            return i;
    return int(m_rows.size());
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
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i) == row)
            return i;
    return -1;
}

bool ItemList::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOfRow(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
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
    if (!m_dropIndex)
        return;
    // The insertion marker, in the gap the rows would open.
    int y = topDropZone - gap / 2;
    if (*m_dropIndex > 0 && *m_dropIndex <= m_rows.size())
        y = m_rows.at(*m_dropIndex - 1)->geometry().bottom() + gap / 2 + 1;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tokens::accent(Tokens::isDark(palette())), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, y), QPointF(width() - 6, y));
}
