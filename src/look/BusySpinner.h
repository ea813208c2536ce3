#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

// The small indeterminate progress indicator: an arc turning once a second in
// the secondary colour (or the colour given), at the size given.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    explicit BusySpinner(int size, QWidget* parent = nullptr, ColorFor color = {});

    QSize sizeHint() const override { return {m_size, m_size}; }
    // The arc at `turn` (0 to 1 of a full turn), fitted into `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& color, qreal turn);
    // A turn that runs while `target` lives, calling `onFrame` with each new angle.
    static QVariantAnimation* turning(QObject* target, std::function<void(qreal turn)> onFrame);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    int m_size;
    ColorFor m_color;
    qreal m_turn = 0;
};
