#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QColor;
class QPainter;

// A box that files are dropped on, the tool pages' drop zones: a drag that
// brings URLs shows it as targeted until it leaves or drops. Subclasses draw
// it and say whether a drop is taken.
class DropTarget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    bool isTargeted() const { return m_targeted; }
    // Offers a drop's URLs as a drag would; true when the box took them.
    bool drop(const QList<QUrl>& urls);

protected:
    virtual bool take(const QList<QUrl>& urls) = 0;
    // The dashed, rounded outline just inside the box's edge; `dash` is the
    // length of a dash and of a gap, in points.
    void paintOutline(QPainter& p, const QColor& line, qreal lineWidth, qreal dash, qreal radius) const;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool m_targeted = false;
};
