#include "IconSwatchButton.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int inset = 4;
} // namespace

IconSwatchButton::IconSwatchButton(QWidget* content, const QString& help, QWidget* parent)
    : QAbstractButton(parent), m_content(content) {
    setCheckable(true);
    setToolTip(help);
    setCursor(Qt::PointingHandCursor);
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    content->move(inset, inset);
    // Clicking picks; only the value decides what shows as chosen.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(!isChecked()); });
}

QSize IconSwatchButton::sizeHint() const {
    return m_content->sizeHint() + QSize(2 * inset, 2 * inset);
}

void IconSwatchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 6, 6);
    p.fillPath(shape, isChecked() ? Tokens::selectionFill(dark) : Tokens::cardBackground(dark));
    p.setPen(QPen(isChecked() ? Tokens::selectionBorder(dark) : Tokens::cardBorder(dark), 1));
    p.drawPath(shape);
}

void IconSwatchButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
