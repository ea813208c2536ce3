/*
 * Lays out and paints a check box whose title can take several lines. Measuring and painting both
 * go through textArea() and shownText(), so the height promised by heightForWidth() matches what
 * paintEvent() draws; a change to one path must be made in the other. The style still decides
 * where the box and the title start, asked as if the control were one line high.
 */
#include "look/WrappingCheckBox.h"

#include "look/WrappingLabel.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <climits>

namespace {
// Characters of the title kept beside the box however narrow the row.
constexpr int narrowestTitle = 8;
} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::lineHeight() const {
    return QCheckBox::sizeHint().height();
}

QRect WrappingCheckBox::textArea(int width) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = QRect(0, 0, width, lineHeight());
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    // The first line sits where the style centres a single one.
    const int top = qMax(0, (lineHeight() - fontMetrics().height()) / 2);
    // The near-unlimited height lets any number of lines be measured, while a quarter of INT_MAX
    // leaves headroom when the top is added. The width stays at least 1 in a row too narrow for
    // any title.
    return QRect(contents.left(), top, qMax(1, contents.width()), INT_MAX / 4);
}

QString WrappingCheckBox::shownText(int room) const {
    return WrappingLabel::breakingLongWords(text(), fontMetrics(), room);
}

QSize WrappingCheckBox::sizeHint() const {
    return QCheckBox::sizeHint();
}

QSize WrappingCheckBox::minimumSizeHint() const {
    // What remains of the one-line width without the title: the box and its spacing. With a hint
    // of 224, a title of 200 and characters averaging 7, the minimum is 24 + 8 * 7 = 80; a shorter
    // title keeps its full width.
    const int beside = QCheckBox::sizeHint().width() - fontMetrics().horizontalAdvance(text());
    const int width = qMin(sizeHint().width(), beside + fontMetrics().averageCharWidth() * narrowestTitle);
    return {width, heightForWidth(width)};
}

int WrappingCheckBox::heightForWidth(int width) const {
    const QRect area = textArea(width);
    const QRect used = fontMetrics().boundingRect(area, flags, shownText(area.width()));
    // bottom() is the last row inside the rectangle, hence the 1; the top offset is repeated below
    // the text. Two 16-pixel lines starting at 2 end at row 33, giving 33 + 1 + 2 = 36.
    return qMax(lineHeight(), used.bottom() + 1 + area.top());
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The box beside the first line, as the style places it on a one-line check box.
    QStyleOptionButton box = opt;
    box.rect = QRect(0, 0, width(), lineHeight());
    box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    const QRect area = textArea(width()).intersected(rect());
    const QString shown = shownText(area.width());
    // An enabled title keeps the active colour even while its window is inactive.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(area, flags, shown);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(area, flags, shown).adjusted(-2, 0, 2, 0).intersected(rect());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
