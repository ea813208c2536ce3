#pragma once

#include <QAbstractButton>

// The "Pick" button of an icon picker field: the word in the help font and a small
// chevron that points down while the picker is open, in the accent colour, plain.
class PickButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PickButton(QWidget* parent = nullptr);

    // Turns the chevron a quarter turn clockwise (open) or back.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_open = false;
};
