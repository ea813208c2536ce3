#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A rounded card of the export sheets: a fill and a border stroked inside its
// edge, both asked for on every paint so light and dark follow the palette.
class SheetCard : public QWidget {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    SheetCard(qreal radius, ColorFor fill, ColorFor border, qreal borderWidth, QWidget* parent = nullptr);
    void setBorder(ColorFor border);
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal m_radius;
    ColorFor m_fill;
    ColorFor m_border;
    qreal m_borderWidth;
};
