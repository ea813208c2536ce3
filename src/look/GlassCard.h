#pragma once

#include <QWidget>

// The card surface of earlier systems: the regular material (the window colour
// at 80 %) in a rounded rectangle, stroked 0.5 points in the card border
// colour. No padding and no shadow of its own: give it a layout.
class GlassCard : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(qreal radius, QWidget* parent = nullptr);

    qreal radius() const { return m_radius; }
    static void paint(QPainter& painter, const QRectF& rect, qreal radius, bool dark);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal m_radius;
};
