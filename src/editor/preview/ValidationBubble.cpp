#include "ValidationBubble.h"

#include "Scene.h"
#include "ScenePainter.h"
#include "SceneText.h"

#include "look/Tokens.h"

#include <QPainter>

namespace {
QFont bubbleFont() {
    return Tokens::system(13);
}
} // namespace

ValidationBubble::ValidationBubble(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ValidationBubble::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void ValidationBubble::setScale(qreal scale) {
    m_scale = scale;
    update();
}

QSizeF ValidationBubble::naturalSize() const {
    const QFont f = bubbleFont();
    return {SceneText::idealWidth(m_text, f) + 28 + 2 * margin,
            SceneText::lineHeight(f) + 18 + 8 + 2 * margin};
}

void ValidationBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    const QFont f = bubbleFont();
    const QRectF card(margin, margin, SceneText::idealWidth(m_text, f) + 28, SceneText::lineHeight(f) + 18);
    const QColor face(0xf2, 0xf2, 0xf2);
    Scene scene;
    SceneItem back;
    back.role = QStringLiteral("bubble");
    back.rect = card;
    back.shape = SceneItem::Shape::rounded;
    back.radius = 10;
    back.fill = face;
    back.shadow = SceneItem::Shadow{QColor(0, 0, 0, 38), 6, {0, 3}};
    scene.add(back);
    SceneItem edge = back;
    edge.role = QStringLiteral("bubble.edge");
    edge.fill = QColor();
    edge.shadow.reset();
    edge.stroke = QColor(0, 0, 0, 31);
    edge.strokeWidth = 1;
    scene.add(edge);
    SceneItem triangle;
    triangle.role = QStringLiteral("bubble.pointer");
    triangle.shape = SceneItem::Shape::triangle;
    triangle.fill = face;
    triangle.rect = QRectF(card.right() - 14 - 20, card.bottom(), 14, 8);
    scene.add(triangle);
    SceneItem text;
    text.kind = SceneItem::Kind::text;
    text.role = QStringLiteral("bubble.text");
    text.text = StyledText::plain(m_text);
    text.font = f;
    text.color = QColor(0x27, 0x27, 0x27);
    text.maxLines = 1;
    text.rect = card.adjusted(14, 9, -14, -9);
    scene.add(text);
    ScenePainter::paint(p, scene, false);
}
