#include "toolkit/ActionRow.h"

#include "look/Divider.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ActionRow::ActionRow(const QString& symbol, const QString& title, const QString& detail,
                     const QString& command, bool isLast, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_trailing(trailing) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* stack = new QWidget(this);
    stack->setToolTip(detail + QStringLiteral("\nRuns: ") + command);
    auto* row = new QHBoxLayout(stack);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto* icon = new SymbolView(
        symbol, 20, [](bool dark) { return Tokens::accent(dark); }, stack);
    icon->setFixedWidth(32);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLabel = new ToneLabel(title, Tokens::rowTitle(), ToneLabel::primary(), stack);
    auto* detailLabel = new ToneLabel(detail, Tokens::rowSubtitle(), ToneLabel::secondary(), stack);
    detailLabel->setWordWrap(true);
    auto* commandLabel = new ToneLabel(command, Tokens::monospaced(10), ToneLabel::tertiary(), stack);
    commandLabel->setWordWrap(true);
    for (QLabel* label : {static_cast<QLabel*>(titleLabel), static_cast<QLabel*>(detailLabel),
                          static_cast<QLabel*>(commandLabel)}) {
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    row->addSpacing(12);
    if (trailing) {
        trailing->setParent(stack);
        row->addWidget(trailing, 0, Qt::AlignTop);
    }
    column->addWidget(stack);

    if (!isLast) {
        m_divider = new Divider(this);
        column->addWidget(m_divider);
    }
}
