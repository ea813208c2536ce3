#include "PaletteItem.h"

#include "look/ElidedLabel.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PaletteItem::PaletteItem(Tool tool, QWidget* parent) : QWidget(parent), m_tool(tool) {
    setObjectName(QStringLiteral("palette.") + tool.rawValue());
    setAccessibleName(tool.title());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);
    m_icon = new SymbolView(tool.symbol(), 14, {}, this);
    m_icon->setFixedSize(26, 26);
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new ElidedLabel(tool.title(), Tokens::system(13, QFont::Medium), {}, Qt::ElideRight, this);
    texts->addWidget(m_title);
    m_blurb = new ElidedLabel(tool.blurb(), Tokens::system(11), {}, Qt::ElideRight, this);
    texts->addWidget(m_blurb);
    m_reason = new ToneLabel(QString(), Tokens::system(11), {}, this);
    m_reason->setObjectName(QStringLiteral("palette.reason"));
    m_reason->setWordWrap(true);
    m_reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_reason);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    m_group = new ToneLabel(tool.group().title(), Tokens::system(11), {}, this);
    m_group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(m_group);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    present(-1, false, QString());
}

QString PaletteItem::reason() const {
    return m_reason->isVisible() ? m_reason->text() : QString();
}

void PaletteItem::present(int index, bool highlighted, const QString& reason) {
    m_index = index;
    m_highlighted = highlighted;
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    m_blurb->setVisible(reason.isEmpty());
    applyColors();
    update();
}

void PaletteItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    p.setPen(Qt::NoPen);
    if (m_highlighted) {
        p.setBrush(Tokens::accent(dark));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QRectF icon = QRectF(m_icon->geometry());
    p.setBrush(m_highlighted ? Tokens::onFill(0.20) : Tokens::withOpacity(Tokens::toolIcon(dark), 0.14));
    p.drawRoundedRect(icon, 7, 7);
}

void PaletteItem::enterEvent(QEnterEvent* event) {
    emit pointerOver(m_index, QCursor::pos());
    QWidget::enterEvent(event);
}

void PaletteItem::mouseMoveEvent(QMouseEvent* event) {
    emit pointerOver(m_index, QCursor::pos());
    QWidget::mouseMoveEvent(event);
}

void PaletteItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_tool);
    QWidget::mouseReleaseEvent(event);
}

void PaletteItem::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PaletteItem::applyColors() {
    const bool h = m_highlighted;
    m_icon->setColor([h](bool dark) { return h ? Tokens::onFill() : Tokens::toolIcon(dark); });
    m_title->setColor([h](bool dark) { return h ? Tokens::onFill() : Tokens::ink(dark); });
    m_blurb->setColor(
        [h](bool dark) { return Tokens::withOpacity(h ? Tokens::onFill() : Tokens::ink(dark), 0.70); });
    m_reason->setColor(
        [h](bool dark) { return Tokens::withOpacity(h ? Tokens::onFill() : Tokens::ink(dark), 0.80); });
    m_group->setColor([h](bool dark) { return h ? Tokens::onFill(0.80) : Tokens::secondaryText(dark); });
}
