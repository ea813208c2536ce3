/*
 * Builds the tool's stack of cards around a single state object and decides which of them are
 * visible. The page creates the state and shares it with the readiness, source, plan and run
 * cards, which therefore need no links to one another: a profile opened in one shows up in the
 * others through the state's changed signal. The page's own sync() listens to the same signal but
 * handles only card visibility and the status text.
 */
#include "tools/blueprint/pages/ProfileToBlueprintPage.h"

#include "look/Card.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/PageTask.h"
#include "tools/blueprint/pages/BlueprintKit.h"
#include "tools/blueprint/pages/BlueprintRunCard.h"
#include "tools/blueprint/pages/ConversionPlanCard.h"
#include "tools/blueprint/pages/ProfileSourceCard.h"
#include "tools/blueprint/pages/ReadinessCard.h"

#include <QHBoxLayout>
#include <QLabel>

// The state has to exist before the cards, because their constructors already read it.
ProfileToBlueprintPage::ProfileToBlueprintPage(const ToolContext& context, PlatformConnection& connection,
                                               FilePanels& panels, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_state(std::make_shared<ProfileToBlueprintState>(connection)) {
    m_warning = new Card;
    m_warning->setObjectName(QStringLiteral("blueprint.warning"));
    auto* warningRow = new QHBoxLayout;
    const auto warningTone = ToneLabel::fixed(Tokens::warning());
    warningRow->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 14, warningTone));
    auto* warningText = new ToneLabel(
        QStringLiteral("Set up the Platform API connection first, in PPPC Payload Builder > Send to Jamf."),
        Tokens::system(13), warningTone);
    warningText->setWordWrap(true);
    warningRow->addWidget(warningText, 1);
    m_warning->addContent(warningRow);
    addContent(m_warning);

    m_readiness =
        new Card(QStringLiteral("Check all profiles (migration readiness)"), new ReadinessCard(m_state));
    m_readiness->setObjectName(QStringLiteral("blueprint.readiness"));
    addContent(m_readiness);

    // The card's content is kept in a member for sourceCard(); the surrounding Card needs no later
    // access and stays local.
    m_sourceContent = new ProfileSourceCard(m_state, panels);
    auto* source = new Card(QStringLiteral("1. Pick a profile"), m_sourceContent);
    source->setObjectName(QStringLiteral("blueprint.pick"));
    addContent(source);

    m_plan = new Card(QStringLiteral("2. What converts"), new ConversionPlanCard(m_state));
    m_plan->setObjectName(QStringLiteral("blueprint.plan"));
    addContent(m_plan);
    m_run = new Card(QStringLiteral("3. Create the blueprint"), new BlueprintRunCard(m_state));
    m_run->setObjectName(QStringLiteral("blueprint.create"));
    addContent(m_run);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("blueprint.status"));
    // Status text containing markup characters is shown literally instead of being read as rich
    // text.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(Tokens::field());
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_statusCard = new Card(QString(), m_status);
    m_statusCard->setObjectName(QStringLiteral("blueprint.statusCard"));
    addContent(m_statusCard);

    connect(m_state.get(), &ProfileToBlueprintState::changed, this, &ProfileToBlueprintPage::sync);
    sync();
    // Started after the connection to changed and the first sync(), so a change it signals reaches
    // a complete page.
    PageTask::keep(m_state, m_state->refreshConfigured());
}

// The source card is missing here because it stays visible in all states. Unconfigured, with Jamf
// Pro as source and neither profile nor status, the page shows the warning, readiness and source
// cards.
void ProfileToBlueprintPage::sync() {
    const ProfileToBlueprintState& s = *m_state;
    m_warning->setVisible(!s.configured());
    m_readiness->setVisible(s.source() == ProfileToBlueprintState::Source::jamf);
    m_plan->setVisible(s.profile().has_value());
    m_run->setVisible(s.profile().has_value());
    m_statusCard->setVisible(s.status().has_value());
    m_status->setText(s.status().value_or(QString()));
}
