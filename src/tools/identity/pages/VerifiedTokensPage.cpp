/*
 * Builds the widgets once in the constructor and from then on changes them only through sync(). A
 * click on the button starts the check on the shared state; its changed signal leads back to
 * sync(), which copies the running flag and the report text into the button and the output box.
 */
#include "tools/identity/pages/VerifiedTokensPage.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QDate>
#include <QHBoxLayout>

namespace {

// The date is read at each call, so the name follows the current day.
QString fileName() {
    return QStringLiteral("VerifiedTokens-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

} // namespace

VerifiedTokensPage::VerifiedTokensPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_tokens(std::make_shared<VerifiedTokens>(context.runner())) {
    auto* card = new Card;
    auto* row = new QHBoxLayout;
    m_check = new LookButton(QStringLiteral("Check This Mac"), LookButton::Style::prominent);
    m_check->setObjectName(QStringLiteral("tokens.check"));
    m_check->setToolTip(QStringLiteral(
        "Reads Bootstrap Token status and volume owners. Asks for an admin password; changes nothing."));
    connect(m_check, &QPushButton::clicked, this, [this] {
        // A second click while a check is running is ignored here.
        if (!m_tokens->running())
            PageTask::run(m_tokens, &VerifiedTokens::check);
    });
    row->addWidget(m_check);
    row->addWidget(new ToneLabel(QStringLiteral("Bootstrap Token needs an administrator password."),
                                 Tokens::help(), ToneLabel::secondary()));
    row->addStretch(1);
    card->addContent(row);
    addContent(card);
    m_output = new OutputBox(
        context, {QString(), fileName(), QStringLiteral("Nothing yet."), QStringLiteral("Output"), false});
    m_output->setObjectName(QStringLiteral("tokens.output"));
    addContent(m_output);
    contentLayout()->addStretch(1);
    // The page is the receiver, so the connection ends with it even if the state lives on.
    connect(m_tokens.get(), &VerifiedTokens::changed, this, [this] { sync(); });
    // Gives the widgets their first content, before the state has signalled anything.
    sync();
}

void VerifiedTokensPage::sync() {
    const bool running = m_tokens->running();
    m_check->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Check This Mac"));
    m_check->setEnabled(!running);
    // Set again on every sync, so a page left open past midnight doesn't keep yesterday's name.
    m_output->setFileName(fileName());
    m_output->setText(m_tokens->output());
}
