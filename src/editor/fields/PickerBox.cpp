#include "PickerBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace {
// Characters the picker keeps room for however long its choices are; below its
// width of these the choice is cut rather than the box squeezed.
constexpr int narrowestChoice = 6;

// The room the style leaves the choice's text in the box described by `opt`.
int textRoom(const QComboBox* box, const QStyleOptionComboBox& opt) {
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    // The style's label sits 1 point inside the field, after the icon and its gap.
    const int icon = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
    return field.width() - 2 - icon;
}
} // namespace

PickerBox::PickerBox(QWidget* parent) : QComboBox(parent) {
    // Not WheelFocus: a wheel turned over the picker does not focus it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumContentsLength(narrowestChoice);
    connect(this, &QComboBox::currentTextChanged, this, &PickerBox::showWholeChoiceAsTip);
}

void PickerBox::showWholeChoiceAsTip() {
    if (!toolTip().isEmpty() && !m_ownTip)
        return;
    const bool cut = shownText() != currentText() && currentIndex() >= 0;
    m_ownTip = cut;
    setToolTip(cut ? currentText() : QString());
}

void PickerBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    showWholeChoiceAsTip();
}

QString PickerBox::shownText() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text =
        currentIndex() < 0 && !placeholderText().isEmpty() ? placeholderText() : opt.currentText;
    return fontMetrics().elidedText(text, Qt::ElideRight, textRoom(this, opt));
}

void PickerBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore(); // on to the scroll area around the form
        return;
    }
    QComboBox::wheelEvent(event);
}

void PickerBox::paintEvent(QPaintEvent*) {
    // As QComboBox paints itself, with the text cut to the room it has.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
    opt.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
