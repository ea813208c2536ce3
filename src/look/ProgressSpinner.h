#pragma once

#include <QBasicTimer>
#include <QWidget>

// The indeterminate progress indicator: a ring of ticks turning while the widget is
// shown, in the secondary text colour. "Small" is 16 points, "mini" 12.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    enum class Size { mini, small };
    explicit ProgressSpinner(Size size = Size::small, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_side;
    int m_step = 0;
    QBasicTimer m_timer;
};
