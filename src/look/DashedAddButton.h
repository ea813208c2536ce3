#pragma once

#include <QPushButton>

// The "+ Add" button under a list: its title as given, 11.5-point accent text
// inside a dashed rounded outline. Identifier "add." + title.
class DashedAddButton : public QPushButton {
    Q_OBJECT
public:
    explicit DashedAddButton(const QString& title, QWidget* parent = nullptr);

    // A new title, and with it the identifier.
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_keyboardFocus = false;
};
