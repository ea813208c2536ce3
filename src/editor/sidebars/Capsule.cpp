#include "Capsule.h"

#include "editor/preview/IconSourceView.h"
#include "look/Tokens.h"
#include "model/ConfigValue.h"

#include <QEvent>
#include <QPainter>

Capsule::Capsule(const QString& text, std::optional<QColor> tint, std::optional<QString> icon,
                 QWidget* parent)
    : QPushButton(text, parent), m_tint(tint) {
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::system(12));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (icon) {
        // A library item names its own picture: without a fallback, a form the view cannot draw
        // shows the "?" placeholder rather than nothing.
        m_icon = new IconSourceView(ConfigValue(*icon), 16, Tokens::secondaryText(Tokens::isDark(palette())),
                                    std::nullopt, false, this);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize Capsule::sizeHint() const {
    const QFontMetrics m(font());
    const int iconPart = m_icon ? 16 + 5 : 0;
    return {9 + iconPart + m.horizontalAdvance(text()) + 9, qMax(m.height(), m_icon ? 16 : 0) + 8};
}

void Capsule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_tint) {
        p.setPen(QPen(Tokens::withOpacity(*m_tint, 0.33), 1));
        p.setBrush(Tokens::withOpacity(*m_tint, isDown() ? 0.18 : 0.07));
    } else {
        p.setPen(QPen(Tokens::fieldBorder(dark), 1));
        p.setBrush(isDown() ? Tokens::chipWell(dark) : Tokens::cardBackground(dark));
    }
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    int x = 9;
    if (m_icon) {
        m_icon->move(x, (height() - 16) / 2);
        x += 16 + 5;
    }
    p.setPen(Tokens::ink(dark));
    p.drawText(QRect(x, 0, width() - x - 9, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void Capsule::changeEvent(QEvent* event) {
    // The icon's symbols take the secondary text colour of the current appearance.
    if (event->type() == QEvent::PaletteChange && m_icon)
        m_icon->setAccent(Tokens::secondaryText(Tokens::isDark(palette())));
    QPushButton::changeEvent(event);
}
