#pragma once

#include <QAbstractButton>

// A checkbox or a mini switch inside a mock-up: on or off as the mock-up
// says, never changeable by the user, drawn at the mock-up's scale.
class MockToggle : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { checkbox, miniSwitch };
    MockToggle(Look look, QWidget* parent = nullptr);

    void setScale(qreal scale);
    void setDark(bool dark);
    void setAccent(const QColor& accent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Look m_look;
    qreal m_scale = 1;
    bool m_dark = false;
    QColor m_accent;
};
