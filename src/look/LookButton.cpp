/*
 * Draws a push button entirely by itself, in three looks and three sizes. The setters store their
 * value and ask for a repaint, and for a new layout too when the ideal size can change. sizeHint
 * and paintEvent both work out the content width from text, symbol and busy state, so their sums
 * have to stay equal. While the button is busy, the animation in m_busy feeds m_turn, which
 * paintEvent passes to the spinner.
 */
#include "look/LookButton.h"

#include "look/BusySpinner.h"
#include "look/FocusRing.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Small controls set their text at 11, the others at 13; prominent ones in medium.
QFont lookFont(LookButton::Style style, LookButton::Size size) {
    return Tokens::system(size == LookButton::Size::small ? 11 : 13,
                          style == LookButton::Style::prominent ? QFont::Medium : QFont::Normal);
}

} // namespace

LookButton::LookButton(const QString& text, Style style, Size size, QWidget* parent)
    : QPushButton(text, parent), m_style(style), m_size(size) {
    setFont(lookFont(style, size));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFlat(style == Style::plain);
}

void LookButton::setStyle(Style style) {
    if (style == m_style)
        return;
    m_style = style;
    setFont(lookFont(m_style, m_size));
    setFlat(style == Style::plain);
    updateGeometry();
    update();
}

void LookButton::setControlSize(Size size) {
    if (size == m_size)
        return;
    m_size = size;
    setFont(lookFont(m_style, m_size));
    updateGeometry();
    update();
}

void LookButton::setBusy(bool busy) {
    // m_busy doubles as the busy flag, so a repeated call does not replace a running animation and
    // lose the pointer to it.
    if (busy == isBusy())
        return;
    if (busy) {
        // Each new turn value is kept for paintEvent, which draws the spinner at that angle.
        m_busy = BusySpinner::turning(this, [this](qreal turn) {
            m_turn = turn;
            update();
        });
    } else {
        // The pointer is cleared before updateGeometry, because sizeHint asks isBusy() whether to
        // leave room for the spinner.
        delete m_busy;
        m_busy = nullptr;
    }
    updateGeometry();
    update();
}

void LookButton::setTint(std::optional<QColor> tint) {
    // A tint changes colours but no measurements, so a repaint is enough.
    m_tint = tint;
    update();
}

void LookButton::setSymbol(const QString& name) {
    m_symbol = name;
    updateGeometry();
    update();
}

int LookButton::heightFor(Size size) {
    switch (size) {
    case Size::small:
        return 19;
    case Size::regular:
        return 22;
    case Size::large:
        return 28;
    }
    // Reached just for a value outside the enumeration; it falls back to the regular height.
    return 22;
}

int LookButton::symbolSize() const {
    return m_size == Size::small ? 12 : 14;
}

QSize LookButton::sizeHint() const {
    const QFontMetricsF fm(font());
    // Padding on each side of the content. The plain style takes 2 whatever the size is.
    const int pad =
        m_style == Style::plain ? 2 : (m_size == Size::large ? 14 : (m_size == Size::small ? 7 : 10));
    int w = qCeil(fm.horizontalAdvance(text())) + 2 * pad;
    // The spinner takes the symbol's room, so a button with a symbol keeps its width when it turns
    // busy, and one without grows. A regular bordered button with text 50 wide and a symbol is 50
    // + 20 + 14 + 5 = 89 wide.
    if (!m_symbol.isEmpty() || isBusy())
        w += symbolSize() + (text().isEmpty() ? 0 : 5);
    return {w, heightFor(m_size)};
}

QColor LookButton::fillColor(bool dark) const {
    switch (m_style) {
    case Style::prominent:
        return m_tint.value_or(Tokens::accent(dark));
    case Style::bordered:
        return dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 18);
    case Style::plain:
        return Qt::transparent;
    }
    return Qt::transparent;
}

QColor LookButton::textColor(bool dark) const {
    // The tint is already the fill here, so it is not used for the text.
    if (m_style == Style::prominent)
        return Qt::white;
    if (m_tint)
        return *m_tint;
    return Tokens::ink(dark);
}

void LookButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    if (!isEnabled())
        p.setOpacity(0.4);
    // The half-point inset keeps the border, which is centred on this outline, inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_style != Style::plain) {
        QColor fill = fillColor(dark);
        if (isDown())
            fill = m_style == Style::prominent ? fill.darker(120) : Tokens::withOpacity(fill, 1.8);
        p.setPen(m_style == Style::bordered ? QPen(Tokens::fieldBorder(dark), 0.5) : Qt::NoPen);
        p.setBrush(fill);
        const qreal radius = m_size == Size::large ? 7 : (m_size == Size::small ? 4.5 : 5.5);
        p.drawRoundedRect(r, radius, radius);
        if (m_focus->shown())
            FocusRing::paint(p, r, radius, FocusRing::color(dark, m_style == Style::prominent));
    } else if (isDown()) {
        // A plain button has no fill to darken, so a press fades its text and symbol instead.
        p.setOpacity(0.6);
    }
    const QColor tc = textColor(dark);
    const QFontMetricsF fm(font());
    qreal contentWidth = fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty() || isBusy())
        contentWidth += symbolSize() + (text().isEmpty() ? 0 : 5);
    // At the ideal width this gives back the padding: (89 - 69) / 2 = 10 for the regular bordered
    // button of 89.
    qreal x = (width() - contentWidth) / 2;
    // Busy is tested first; m_symbol stays stored and shows again once the button is no longer
    // busy.
    if (isBusy()) {
        const int s = symbolSize();
        BusySpinner::paint(p, QRectF(x, (height() - s) / 2.0, s, s), tc, m_turn);
        x += s + 5;
    } else if (!m_symbol.isEmpty()) {
        const int s = symbolSize();
        p.drawPixmap(QPointF(x, (height() - s) / 2.0), Symbols::pixmap(m_symbol, s, tc, devicePixelRatioF()));
        x += s + 5;
    }
    p.setPen(tc);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               text());
}

void LookButton::changeEvent(QEvent* event) {
    // Colours and opacity are worked out in paintEvent and not stored, so a repaint picks up the
    // new theme or enabled state.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        update();
    QPushButton::changeEvent(event);
}
