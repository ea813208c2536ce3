#pragma once

#include <QWidget>

// The window-filling backdrop: a gradient with two soft glows, one set of
// layers for dark and one for light, following appearance changes at once.
class GlassBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit GlassBackdrop(QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, bool dark);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
};
