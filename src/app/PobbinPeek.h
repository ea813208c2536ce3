#pragma once

#include <QAbstractButton>

// The mascot itself: the head seen through a w × h window, slid down by
// `shift` (0 shown, h + 2 hidden) and turned by `rotation` degrees about its
// centre so that its cut-off side lies on a window border. A click opens the
// mascot's page (or, with the user default pobbinDryRun, only records it).
class PobbinPeek : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double shift READ shift WRITE setShift)
public:
    PobbinPeek(double width, QWidget* parent = nullptr);

    double headWidth() const { return m_width; }
    double visibleHeight() const;

    bool isUp() const { return m_up; }
    // Clicks reach the peek only while it is up; otherwise they pass to what lies below.
    void setUp(bool up);

    double shift() const { return m_shift; }
    void setShift(double shift);

    int rotation() const { return m_rotation; }
    // Where the unrotated centre lies inside this widget, and the turn about it.
    void setPose(QPointF centre, int rotation);

    // The address the last click opened; also the accessibility description.
    const QString& opened() const { return m_opened; }
    void visit();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_width;
    bool m_up = false;
    double m_shift = 0;
    QPointF m_centre;
    int m_rotation = 0;
    QString m_opened;
};
