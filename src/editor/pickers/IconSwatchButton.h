#pragma once

#include <QAbstractButton>

// One choice of the icon picker's symbol and app swatches: its content with 4
// points of inset on a rounded rectangle of radius 6, filled and outlined in the
// selection colours while checked (the value is the swatch's), in the card colours
// otherwise. The tool tip names the choice.
class IconSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    IconSwatchButton(QWidget* content, const QString& help, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_content;
};
