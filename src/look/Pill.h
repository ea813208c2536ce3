#pragma once

#include <QAbstractButton>
#include <QColor>

class QPainter;

#include <functional>

// One line of text centred on a rounded fill of radius 6: a path to switch to,
// a state to read. The pill grows with its text and never cuts it; it takes
// clicks where someone connects to them.
class Pill : public QAbstractButton {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    // `padding` is the room beside and above the text, both sides together.
    Pill(const QString& text, const QFont& font, QSize padding, QWidget* parent = nullptr);

    // No fill colour leaves the pill unfilled; both are asked for on every paint.
    void setColors(ColorFor fill, ColorFor text);
    // A state to read, not a control: it takes no focus, and clicks go to what
    // lies beneath it.
    void markAsState();
    QColor fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    // What lies under the text: the fill colour, if any, on the rounded rectangle.
    virtual void paintSurface(QPainter& painter, const QRectF& rect);
    void changeEvent(QEvent* event) override;

private:
    QSize m_padding;
    ColorFor m_fill;
    ColorFor m_text;
};
