#include "FitToWidth.h"

#include "ScaledContent.h"

#include <QEvent>
#include <QtMath>

FitToWidth::FitToWidth(qreal naturalWidth, ScaledContent* content, QWidget* parent)
    : QWidget(parent), m_naturalWidth(naturalWidth), m_content(content) {
    content->setParent(parent ? parent : this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(content, &ScaledContent::naturalHeightChanged, this, [this] {
        updateGeometry();
        place();
    });
}

qreal FitToWidth::scale(qreal naturalWidth, qreal available) {
    if (naturalWidth > 0 && available > 0)
        return qMin(available / naturalWidth, 1.0);
    return 1;
}

int FitToWidth::heightForWidth(int width) const {
    return qCeil(m_content->naturalHeight() * scale(m_naturalWidth, width));
}

QSize FitToWidth::sizeHint() const {
    return {qCeil(m_naturalWidth), qCeil(m_content->naturalHeight())};
}

QSize FitToWidth::minimumSizeHint() const {
    return {0, 0};
}

void FitToWidth::resizeEvent(QResizeEvent*) {
    place();
}

void FitToWidth::moveEvent(QMoveEvent*) {
    place();
}

bool FitToWidth::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        m_content->setParent(parentWidget());
        m_content->show();
        place();
    } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        m_content->setVisible(event->type() == QEvent::Show);
    }
    return QWidget::event(event);
}

void FitToWidth::place() {
    const qreal s = currentScale();
    const qreal margin = m_content->overhang() * s;
    const qreal w = m_naturalWidth * s, h = m_content->naturalHeight() * s;
    m_content->setScale(s);
    const QPoint origin = m_content->parentWidget() == this ? QPoint() : pos();
    m_content->setGeometry(origin.x() + qRound((width() - w) / 2 - margin), origin.y() + qRound(-margin),
                           qCeil(w + 2 * margin), qCeil(h + 2 * margin));
}
