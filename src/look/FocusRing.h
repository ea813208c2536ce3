#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;
class QWidget;

// The ring a control draws while it has the keyboard's focus: the accent at
// half strength (white on a filled accent), 2 points wide, inside the
// control's outline. Focus a click gave is not shown.
namespace FocusRing {

// Follows a control's focus events (it filters them; the control still gets
// them): whether the control has focus that is shown.
class Tracker : public QObject {
public:
    explicit Tracker(QWidget* control);
    bool shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
    bool m_fromKeyboard = false;
};
QColor color(bool dark, bool onAccentFill = false);
// The ring just inside the rounded rectangle `outline`.
void paint(QPainter& painter, const QRectF& outline, qreal radius, const QColor& color);

} // namespace FocusRing
