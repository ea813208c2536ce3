#include "look/FieldChrome.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace {
constexpr int padX = 8;
constexpr int padY = 6;
// QLineEdit keeps 2 × 1 pixels of its own around the text.
constexpr int innerX = 2;
constexpr int innerY = 1;
} // namespace

FieldChrome::FieldChrome(bool mono, QWidget* parent) : QLineEdit(parent), m_mono(mono) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(padX - innerX, padY - innerY, padX - innerX, padY - innerY);
    applyLook();
    // A text given (setText clears the modified mark), not one typed: typing keys
    // into a field that has no focus still goes on where its cursor is.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus() && !isModified())
            home(false);
    });
}

FieldChrome::FieldChrome(const QString& placeholder, bool mono, QWidget* parent) : FieldChrome(mono, parent) {
    setPlaceholderText(placeholder);
}

void FieldChrome::setTextIfChanged(const QString& value) {
    if (text() == value)
        return;
    if (!hasFocus()) {
        setText(value);
        return;
    }
    const int cursor = cursorPosition();
    setText(value);
    setCursorPosition(qMin(cursor, int(value.size())));
}

void FieldChrome::setMono(bool mono) {
    if (mono == m_mono)
        return;
    m_mono = mono;
    applyLook();
}

void FieldChrome::setInvalid(bool invalid) {
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

QColor FieldChrome::borderColor() const {
    return m_invalid ? Tokens::error() : Tokens::fieldBorder(Tokens::isDark(palette()));
}

QSize FieldChrome::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    return {base.width(), fontMetrics().height() + 2 * padY};
}

QSize FieldChrome::minimumSizeHint() const {
    return {4 * padX, fontMetrics().height() + 2 * padY};
}

bool FieldChrome::placeholderFits() const {
    const QMargins margins = textMargins();
    const int room = width() - margins.left() - margins.right() - 2 * innerX;
    return fontMetrics().horizontalAdvance(placeholderText()) <= room;
}

void FieldChrome::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(borderColor(), 1));
        p.setBrush(Tokens::cardBackground(dark));
        p.drawRoundedRect(box, 6, 6);
    }
    QLineEdit::paintEvent(event);
}

void FieldChrome::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyLook();
}

void FieldChrome::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a moment leaves the editing as it was.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        home(false);
}

void FieldChrome::applyLook() {
    setFont(m_mono ? Tokens::mono() : Tokens::field());
    const bool dark = Tokens::isDark(palette());
    QPalette p = palette();
    // The fill is ours; the base the style would paint stays see-through.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Tokens::ink(dark));
    p.setColor(QPalette::PlaceholderText, Tokens::tertiaryText(dark));
    if (p != palette())
        setPalette(p);
    update();
}
