#pragma once

#include <QAbstractButton>

// One cell of the icon picker card's tab grid: the tab's title in 12 points, as wide
// as its cell, 5 points above and below, in a rounded rectangle of radius 7 — white
// and semibold on the accent colour while it is the active tab (checked), the primary
// colour on the chip well otherwise.
class IconTabButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit IconTabButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
};
