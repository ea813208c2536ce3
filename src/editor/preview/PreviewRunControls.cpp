#include "PreviewRunControls.h"

#include "look/LookButton.h"
#include "look/Tokens.h"

#include <QHBoxLayout>

PreviewRunControls PreviewRunControls::make(const QString& prefix, const QString& startText,
                                            const QString& startName, const QList<QWidget*>& extras) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* start = new LookButton(QStringLiteral("▶ ") + startText, LookButton::Style::prominent);
    start->setObjectName(prefix + u'.' + startName);
    start->setTint(Tokens::success());
    auto* reset = new LookButton(QStringLiteral("Reset"), LookButton::Style::bordered);
    reset->setObjectName(prefix + QStringLiteral(".reset"));
    row->addStretch();
    row->addWidget(start);
    row->addWidget(reset);
    for (QWidget* extra : extras) {
        row->addSpacing(6);
        row->addWidget(extra);
    }
    row->addStretch();
    return {row, start, reset};
}
