#pragma once

#include <QAbstractButton>
#include <QColor>

// One colour of the icon picker's Color tab: a circle of 22 points in the named
// colour (grey when the name is unknown), ringed 2 points in the primary colour while
// checked (the value is this colour), else 1 point of black at 12 %.
class ColorDotButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorDotButton(const QString& colorName, QWidget* parent = nullptr);

    // The fill of a colour name: its table value; system grey for a name the table
    // lacks or a value that is no colour.
    static QColor fillFor(const QString& colorName);
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_fill;
};
