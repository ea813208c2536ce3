#include "ToolPagePlaceholder.h"

#include "widgets/Card.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"
#include "widgets/ToolContext.h"
#include "widgets/ToolPage.h"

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
