#pragma once

#include <QWidget>

// The recessed well that chips and rows sit on: the chip-well colour of the
// appearance in a rounded rectangle.
class ChipWell : public QWidget {
    Q_OBJECT
public:
    explicit ChipWell(qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal m_radius;
};
