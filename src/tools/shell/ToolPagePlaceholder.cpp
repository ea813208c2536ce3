#include "ToolPagePlaceholder.h"

#include "look/Card.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/ToolContext.h"
#include "toolkit/ToolPage.h"

#include <QVBoxLayout>

ToolPagePlaceholder::ToolPagePlaceholder(const ToolContext& context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toolPage.placeholder"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* note = new ToneLabel(QStringLiteral("This tool's page is not in this build yet."), Tokens::field(),
                               ToneLabel::secondary());
    note->setWordWrap(true);
    layout->addWidget(new ToolPage(context, new Card(QString(), note), this));
}
