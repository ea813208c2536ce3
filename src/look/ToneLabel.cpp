#include "look/ToneLabel.h"

#include "look/Tokens.h"

#include <QEvent>

ToneLabel::ToneLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent)
    : QLabel(text, parent), m_color(std::move(color)) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    // Inside a button or a tool bar a label would draw in the button-text role
    // it inherits from there, never in the colour set here.
    setForegroundRole(QPalette::WindowText);
    applyColor();
}

void ToneLabel::setColor(ColorFor color) {
    m_color = std::move(color);
    applyColor();
}

QColor ToneLabel::currentColor() const {
    return palette().color(QPalette::WindowText);
}

ToneLabel::ColorFor ToneLabel::primary() {
    return [](bool dark) { return Tokens::ink(dark); };
}
ToneLabel::ColorFor ToneLabel::secondary() {
    return [](bool dark) { return Tokens::secondaryText(dark); };
}
ToneLabel::ColorFor ToneLabel::tertiary() {
    return [](bool dark) { return Tokens::tertiaryText(dark); };
}
ToneLabel::ColorFor ToneLabel::fixed(const QColor& color) {
    return [color](bool) { return color; };
}

void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColor();
}

void ToneLabel::applyColor() {
    if (!m_color)
        return;
    // Only the text colour is ours; the window colour still tells light from dark.
    const QColor wanted = m_color(Tokens::isDark(palette()));
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, wanted);
    p.setColor(QPalette::Text, wanted);
    setPalette(p);
}
