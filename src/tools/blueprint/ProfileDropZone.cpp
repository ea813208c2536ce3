/*
 * Paints a dashed drop target and turns drags and button clicks into signals, leaving the reading
 * of files to whoever is connected. A drag passes through enter, then leave or drop, and the
 * targeted flag set on the way picks the outline colour. Real drops and direct calls share drop(),
 * so both follow the same rules.
 */
#include "tools/blueprint/ProfileDropZone.h"

#include "tools/blueprint/BlueprintKit.h"
#include "widgets/GlassButton.h"
#include "widgets/Symbols.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>

ProfileDropZone::ProfileDropZone(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("blueprint.dropZone"));
    setAcceptDrops(true);
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("doc.badge.arrow.up"), 15, ToneLabel::secondary());
    row->addWidget(symbol);
    row->addWidget(new ToneLabel(QStringLiteral("Drop a .mobileconfig here, signed or unsigned"),
                                 Tokens::system(13), ToneLabel::secondary()));
    row->addStretch(1);
    m_choose = glassButton(QStringLiteral("Choose File…"),
                           QStringLiteral("Pick a configuration profile file to convert."));
    m_choose->setObjectName(QStringLiteral("blueprint.chooseFile"));
    row->addWidget(m_choose);
    connect(m_choose, &QAbstractButton::clicked, this, &ProfileDropZone::chooseRequested);
}

void ProfileDropZone::setTargeted(bool targeted) {
    // An unchanged flag returns early and saves a repaint.
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

bool ProfileDropZone::drop(const QList<QUrl>& urls) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, before the
    // empty check can return.
    setTargeted(false);
    if (urls.isEmpty())
        return false;
    emit dropped(urls.first());
    return true;
}

void ProfileDropZone::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance here, Qt delivers no drop to this widget.
    if (!event->mimeData()->hasUrls())
        return;
    setTargeted(true);
    event->acceptProposedAction();
}

void ProfileDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void ProfileDropZone::dropEvent(QDropEvent* event) {
    if (drop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProfileDropZone::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line =
        m_targeted ? Tokens::accent(dark) : Tokens::withOpacity(Tokens::secondaryText(dark), 0.4);
    QPen pen(line, 1.5);
    pen.setDashPattern({4, 4}); // 6-point dashes at a 1.5-point line
    pen.setMiterLimit(10);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The inset is half the 1.5-point pen, because the stroke is centred on the path: at a height
    // of 60 the path runs from 0.75 to 59.25 and the stroke fills 0 to 60 unclipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
}
