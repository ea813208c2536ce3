#pragma once

#include <QAbstractButton>

// A plain button showing its title, unchanged, inside a dashed outline; its
// object name is "add." followed by the title.
class DashedAddButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DashedAddButton(const QString& title, QWidget* parent = nullptr);

    // Changes the title and, with it, the object name.
    void setTitle(const QString& title);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool m_hover = false;
};
