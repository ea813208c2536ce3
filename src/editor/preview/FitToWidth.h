#pragma once

#include <QWidget>

class ScaledContent;

// Lays its content out at a fixed natural width and scales it down
// uniformly, never up, to the width it is offered, reserving exactly the
// scaled height; the scaled content sits centred at the top. The content
// lives beside it in the same parent, so what it draws past its frame (a
// window's shadow) is not cut off at the reserved area's edge.
class FitToWidth : public QWidget {
    Q_OBJECT
public:
    FitToWidth(qreal naturalWidth, ScaledContent* content, QWidget* parent = nullptr);

    // The smaller of available ÷ natural and 1 when both are above 0, else 1.
    static qreal scale(qreal naturalWidth, qreal available);

    qreal naturalWidth() const { return m_naturalWidth; }
    qreal currentScale() const { return scale(m_naturalWidth, width()); }
    ScaledContent* content() const { return m_content; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();

    qreal m_naturalWidth;
    ScaledContent* m_content;
};
