/*
 * Builds the banner once from an import result: symbol, text column and button side by side, over
 * a tinted fill. The result is not kept, so another result needs another banner. A click only runs
 * the callback; the banner does not hide or delete itself.
 */
#include "look/ImportResultBanner.h"

#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QString ImportResultBanner::title(const ImportProfileResult& result) {
    // A failure decides the title alone: imported domains go unnamed, though warnings still get
    // their lines in the banner.
    if (result.failure)
        return QStringLiteral("Could not import ") + result.fileName + QStringLiteral(": ") + *result.failure;
    QStringList names;
    for (Domain d : result.orderedDomains())
        names.append(::domainTitle(d));
    // Domains titled A and B from a file named x give "Imported A, B from x".
    return QStringLiteral("Imported ") + names.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
           result.fileName;
}

ImportResultBanner::ImportResultBanner(const ImportProfileResult& result, std::function<void()> dismiss,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("import.banner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 11); // the extra point is the bottom line
    row->setSpacing(10);

    auto* symbol = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), 14, [](bool) { return Tokens::warning(); }, this);
    symbol->setContentsMargins(0, 1, 0, 0);
    auto* symbolBox = new QVBoxLayout;
    symbolBox->setContentsMargins(0, 1, 0, 0);
    symbolBox->addWidget(symbol);
    // The stretch takes the spare height, so the symbol stays at the top beside the title when
    // warnings make the column taller.
    symbolBox->addStretch();
    row->addLayout(symbolBox);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleLabel =
        new ToneLabel(title(result), Tokens::system(13, QFont::DemiBold), ToneLabel::primary(), this);
    titleLabel->setObjectName(QStringLiteral("import.banner.title"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    for (const QString& warning : result.warnings) {
        auto* line =
            new ToneLabel(QStringLiteral("• ") + warning, Tokens::system(12), ToneLabel::secondary(), this);
        line->setObjectName(QStringLiteral("import.banner.warning"));
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // The stretch factor gives the column the spare width, which its wrapping labels fill, and
    // keeps the button at the right edge.
    row->addLayout(column, 1);

    auto* button = new LookButton(QStringLiteral("Dismiss"), LookButton::Style::bordered,
                                  LookButton::Size::regular, this);
    button->setObjectName(QStringLiteral("import.banner.dismiss"));
    // The callback is captured by copy because the parameter ends with the constructor; calling an
    // empty std::function would throw, hence the test.
    connect(button, &QPushButton::clicked, this, [dismiss] {
        if (dismiss)
            dismiss();
    });
    auto* buttonBox = new QVBoxLayout;
    buttonBox->addWidget(button);
    buttonBox->addStretch();
    row->addLayout(buttonBox);
}

void ImportResultBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Tokens::withOpacity(Tokens::warning(), 0.12));
    // This row lies over the tint, so the two add up: 1 − 0.88 × 0.65 covers about 0.43 of what is
    // behind.
    p.fillRect(QRect(0, height() - 1, width(), 1), Tokens::withOpacity(Tokens::warning(), 0.35));
}
