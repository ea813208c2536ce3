#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>

// Flows its children left to right in rows, like words in a paragraph, starting a
// new row when the next child would pass the available width. Every child keeps its
// own ideal size; rows are aligned to the left edge and children to the top of their
// row. `spacing` is both the gap between neighbours and the gap between rows.
class WrapLayout : public QLayout {
    Q_OBJECT
public:
    explicit WrapLayout(qreal spacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    // The width used when none is offered.
    static constexpr qreal unproposedWidth = 330;

    struct Arrangement {
        QSizeF size;            // the width given when finite, else the widest row
        QList<QPointF> origins; // each child's top-left corner, in order
    };
    // The placement of children of these ideal sizes in `width` (which may be
    // infinite). A child that fits exactly stays in its row; the first child of a row
    // is never moved, so one wider than `width` sits alone and overflows.
    static Arrangement arrange(qreal width, const QList<QSizeF>& sizes, qreal spacing);

    qreal wrapSpacing() const { return m_spacing; }
    // The last child sits at the right end of its row, as after a stretch (a row's
    // title, then its controls); where the row is too narrow for both it goes to
    // the right end of the next row.
    void setLastAtEnd(bool atEnd);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> visibleItems() const;
    QList<QSizeF> idealSizes(const QList<QLayoutItem*>& items) const;

    QList<QLayoutItem*> m_items;
    qreal m_spacing;
    bool m_lastAtEnd = false;
};
