#include "app/PobbinPeek.h"

#include "app/Pobbin.h"
#include "app/PobbinHead.h"
#include "app/PobbinVisits.h"
#include "platform/Defaults.h"
#include "platform/StandIn.h"

#include <QPainter>

PobbinPeek::PobbinPeek(double width, QWidget* parent) : QAbstractButton(parent), m_width(width) {
    setObjectName(QStringLiteral("pobbin.peek"));
    setAccessibleName(QStringLiteral("Pobbin"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_shift = PobbinVisits::hiddenShift(width);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(this, &QAbstractButton::clicked, this, &PobbinPeek::visit);
}

double PobbinPeek::visibleHeight() const {
    return PobbinVisits::visibleHeight(m_width);
}

void PobbinPeek::setUp(bool up) {
    m_up = up;
    setAttribute(Qt::WA_TransparentForMouseEvents, !up);
}

void PobbinPeek::setShift(double shift) {
    if (m_shift == shift)
        return;
    m_shift = shift;
    update();
}

void PobbinPeek::setPose(QPointF centre, int rotation) {
    m_centre = centre;
    m_rotation = rotation;
    update();
}

void PobbinPeek::visit() {
    const QUrl url = Pobbin::siteURL();
    m_opened = url.toString();
    setAccessibleDescription(m_opened);
    if (Defaults::pobbinDryRun.value())
        return;
    StandIn::open(url);
}

void PobbinPeek::paintEvent(QPaintEvent*) {
    const double h = visibleHeight();
    if (m_shift >= h)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(m_centre);
    painter.rotate(m_rotation);
    const QRectF window(-m_width / 2, -h / 2, m_width, h);
    painter.setClipRect(window);
    const QRectF frame(window.left(), window.top() + m_shift, m_width,
                       m_width * PobbinHead::designHeight / PobbinHead::designWidth);
    PobbinHead::paint(painter, frame);
}
