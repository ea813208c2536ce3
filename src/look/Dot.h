#pragma once

#include <QColor>
#include <QWidget>

// A small filled circle in one colour (a group's tint, a server's state).
class Dot : public QWidget {
    Q_OBJECT
public:
    Dot(const QColor& color, int diameter, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};
