#pragma once

#include <QWidget>

// Content that FitToWidth lays out at a natural width and scales: it draws
// itself at the scale it is given and tells its natural height.
class ScaledContent : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The content's height when laid out at its natural width, in points.
    virtual qreal naturalHeight() const = 0;
    virtual void setScale(qreal scale) = 0;
    // Room the content draws beyond its natural frame on each side (a shadow), in points.
    virtual qreal overhang() const { return 0; }

signals:
    void naturalHeightChanged();
};
