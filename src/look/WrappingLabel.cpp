#include "look/WrappingLabel.h"

#include <QPainter>
#include <QStyle>

#include <climits>

WrappingLabel::WrappingLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent)
    : ToneLabel(text, font, std::move(color), parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingLabel::chromeWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int WrappingLabel::extraHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

int WrappingLabel::heightForWidth(int width) const {
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, qMax(1, width - chromeWidth()), INT_MAX / 4),
                                               flags | alignment(), text());
    return qMax(r.height(), fontMetrics().height()) + extraHeight();
}

QSize WrappingLabel::sizeHint() const {
    // Offered all the room it wants, the text stays on one line up to about a
    // paragraph's measure; past that it wraps.
    const int natural = fontMetrics().horizontalAdvance(text()) + 1;
    const int width = qMin(natural, fontMetrics().averageCharWidth() * 60) + chromeWidth();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const {
    const int width = qMin(sizeHint().width(), fontMetrics().averageCharWidth() * 8 + chromeWidth());
    return {width, heightForWidth(width)};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int inset = margin();
    p.drawText(contentsRect().adjusted(inset, inset, -inset, -inset), flags | alignment(), text());
}
