/*
 * Makes a read-only text edit behave like a wrapping label in a layout, without frame, margin or
 * scroll bars. Its height depends on its width, so a new text, a new font or a resize to an
 * unfitting height calls updateGeometry, and the layout measures again through heightForWidth. The
 * colour lives in the palette and is renewed by applyColor when the theme changes.
 */
#include "look/SelectableText.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

SelectableText::SelectableText(const QFont& font, ToneLabel::ColorFor color, QWidget* parent)
    : QTextEdit(parent), m_color(std::move(color)) {
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(font);
    document()->setDocumentMargin(0);
    // The surface behind it (a well, a card) shows through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applyColor();
}

void SelectableText::setText(const QString& text) {
    // Setting the same text again would reset the cursor and drop the user's selection.
    if (toPlainText() == text)
        return;
    setPlainText(text);
    updateGeometry();
}

QString SelectableText::text() const {
    return toPlainText();
}

int SelectableText::heightForWidth(int width) const {
    // Measured on a copy, so asking for another width leaves the shown layout alone.
    const std::unique_ptr<QTextDocument> measured(document()->clone());
    measured->setDefaultFont(font());
    // Held to at least 1, since a text width of -1 tells QTextDocument not to wrap at all.
    measured->setTextWidth(std::max(1, width - 2 * frameWidth()));
    const int lines = int(std::ceil(measured->size().height()));
    // The height is at least that of one line of the font.
    return std::max(lines, fontMetrics().height()) + 2 * frameWidth();
}

QSize SelectableText::sizeHint() const {
    const int width =
        std::min(fontMetrics().horizontalAdvance(toPlainText()) + 1, 20 * fontMetrics().height());
    return {width, heightForWidth(width)};
}

QSize SelectableText::minimumSizeHint() const {
    // As narrow as one character: the text breaks inside its words before it widens its row.
    return {fontMetrics().maxWidth() + 2 * frameWidth(), fontMetrics().height() + 2 * frameWidth()};
}

void SelectableText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // Asks for a new layout pass just when the height does not fit the new width; a resize that
    // already fits ends here.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

void SelectableText::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyColor();
    else if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void SelectableText::applyColor() {
    // The function must not be empty, because calling an empty std::function throws; there is no
    // fallback colour.
    const QColor colour = m_color(Tokens::isDark(palette()));
    QPalette p = palette();
    // setPalette raises a PaletteChange, which leads back here through changeEvent. This test ends
    // that round trip once the colour is in place.
    if (p.color(QPalette::Text) == colour)
        return;
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}
