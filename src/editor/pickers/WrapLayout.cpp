#include "WrapLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

WrapLayout::WrapLayout(qreal spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

WrapLayout::Arrangement WrapLayout::arrange(qreal width, const QList<QSizeF>& sizes, qreal spacing) {
    Arrangement out;
    qreal x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const QSizeF& size : sizes) {
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        out.origins.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        widest = std::max(widest, x - spacing);
    }
    out.size = QSizeF(std::isfinite(width) ? width : widest, y + rowHeight);
    return out;
}

void WrapLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

void WrapLayout::setLastAtEnd(bool atEnd) {
    m_lastAtEnd = atEnd;
    invalidate();
}

int WrapLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations WrapLayout::expandingDirections() const {
    return {};
}

bool WrapLayout::hasHeightForWidth() const {
    return true;
}

QList<QLayoutItem*> WrapLayout::visibleItems() const {
    QList<QLayoutItem*> out;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            out.append(item);
    }
    return out;
}

QList<QSizeF> WrapLayout::idealSizes(const QList<QLayoutItem*>& items) const {
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (QLayoutItem* item : items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

int WrapLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const Arrangement a = arrange(width - m.left() - m.right(), idealSizes(visibleItems()), m_spacing);
    return int(std::ceil(a.size.height())) + m.top() + m.bottom();
}

QSize WrapLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const Arrangement a = arrange(unproposedWidth, idealSizes(visibleItems()), m_spacing);
    return QSize(int(std::ceil(a.size.width())) + m.left() + m.right(),
                 int(std::ceil(a.size.height())) + m.top() + m.bottom());
}

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest child, so a window never cuts one; the height follows
    // the width through heightForWidth.
    int widest = 0;
    for (QLayoutItem* item : visibleItems())
        widest = std::max(widest, item->sizeHint().width());
    const QMargins m = contentsMargins();
    return QSize(widest + m.left() + m.right(), 0);
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> items = visibleItems();
    const QList<QSizeF> sizes = idealSizes(items);
    Arrangement a = arrange(inner.width(), sizes, m_spacing);
    if (m_lastAtEnd && !sizes.isEmpty())
        a.origins.last().setX(std::max(a.origins.last().x(), inner.width() - sizes.last().width()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QPointF origin = a.origins.at(i);
        items.at(i)->setGeometry(QRect(
            QPoint(inner.left() + int(std::lround(origin.x())), inner.top() + int(std::lround(origin.y()))),
            sizes.at(i).toSize()));
    }
}
