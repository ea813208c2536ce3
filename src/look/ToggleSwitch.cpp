/*
 * Draws a labelled switch on top of QAbstractButton, which keeps the checked state and handles
 * clicks and keys. The code here only supplies a size and a picture, and nothing is cached: each
 * paint reads the checked, enabled, focus and palette state afresh. sizeHint() and paintEvent()
 * share the constants below, so a change to the layout has to suit both.
 */
#include "look/ToggleSwitch.h"

#include "look/FocusRing.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int trackWidth = 32;
constexpr int trackHeight = 18;
constexpr int gap = 8;
// Room around the track for the focus ring.
constexpr int ringRoom = 3;
} // namespace

ToggleSwitch::ToggleSwitch(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCheckable(true);
    setFont(Tokens::field());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

// The ring's room is added on the right only, since on the left the ring reaches into the gap. The
// height is at least 18 + 2 * 3 = 24, or more when the font is taller.
QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + gap + trackWidth + ringRoom,
            std::max(trackHeight + 2 * ringRoom, fm.height() + 2)};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    p.setPen(Tokens::ink(dark));
    p.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());

    // The half-pixel offsets put the thin border on pixel centres, so the 32 by 18 track is a 31
    // by 17 rectangle.
    const QRectF track(textWidth + gap + 0.5, (height() - trackHeight) / 2.0 + 0.5, trackWidth - 1,
                       trackHeight - 1);
    QColor fill =
        isChecked() ? Tokens::accent(dark) : (dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 26));
    // Scales the fill's own alpha, so the faint off fill fades in proportion to the accent one.
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5);
    p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (m_focus->shown()) {
        // Around the track, where the eye already is; inside it would vanish under the knob.
        const QRectF around = track.adjusted(-2.5, -2.5, 2.5, 2.5);
        FocusRing::paint(p, around, around.height() / 2, FocusRing::color(dark));
    }

    // The knob is 17 - 3 = 14 across, leaving 1.5 on each side; switching on moves it 14 to the
    // right.
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

void ToggleSwitch::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        update();
}
