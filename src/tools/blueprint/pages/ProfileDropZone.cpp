/*
 * Lays out a drop area that only reports what the user did: a drop comes out as dropped(), a click
 * on the button as chooseRequested(), and opening the file is left to whoever connects to them.
 */
#include "tools/blueprint/pages/ProfileDropZone.h"

#include "look/GlassButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QHBoxLayout>
#include <QPainter>

ProfileDropZone::ProfileDropZone(QWidget* parent) : DropTarget(parent) {
    setObjectName(QStringLiteral("blueprint.dropZone"));
    setAcceptDrops(true);
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    // This stretch and the one after the text share the spare width equally, which centres symbol
    // and text in the space the button leaves.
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

bool ProfileDropZone::take(const QList<QUrl>& urls) {
    if (urls.isEmpty())
        return false;
    // Directly connected receivers run before take() returns; true means the URL was handed on,
    // not that a profile was opened.
    emit dropped(urls.first());
    return true;
}

void ProfileDropZone::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOutline(p,
                 isTargeted() ? Tokens::accent(dark) : Tokens::withOpacity(Tokens::secondaryText(dark), 0.4),
                 1.5, 6, 10);
}
