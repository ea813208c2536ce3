#include "IconSourceSlot.h"

#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/ConfigDict.h"
#include "model/NamedColors.h"

#include <QPainter>

IconSourceSlot::IconSourceSlot(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
}

void IconSourceSlot::setSource(const std::optional<ConfigValue>& source, const QColor& accent,
                               const std::optional<QString>& fallback) {
    QString text;
    if (source) {
        if (const QString* s = source->asString()) {
            text = *s;
        } else if (const ConfigDict* d = source->asDict()) {
            for (const char* entry : {"light", "dark"}) {
                const ConfigValue* v = d->find(QString::fromLatin1(entry));
                if (v && v->isString() && !v->string().isEmpty()) {
                    text = v->string();
                    break;
                }
            }
        }
    }
    if (text.isEmpty())
        text = fallback.value_or(QString());
    if (text == m_text && accent == m_accent && fallback.value_or(QString()) == m_fallback)
        return;
    m_text = text;
    m_accent = accent;
    m_fallback = fallback.value_or(QString());
    update();
}

void IconSourceSlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    if (m_text.startsWith(QLatin1Char('#'))) {
        const QString hex = NamedColors::resolve(ConfigValue(m_text), Tokens::systemGray().name());
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(hex).value_or(Tokens::systemGray()));
        p.drawRoundedRect(square.adjusted(1, 1, -1, -1), m_size * 0.22, m_size * 0.22);
        return;
    }
    const QString symbol = m_text.startsWith(QLatin1String("symbol:")) ? m_text : m_fallback;
    const QPixmap glyph = Symbols::pixmap(symbol, m_size, m_accent, devicePixelRatioF());
    p.drawPixmap(square, glyph, glyph.rect());
}
