/*
 * Puts the connection editor in an untitled card with a wrapped note below it; all of the page's
 * own setup happens in the constructor.
 */
#include "tools/diagnostics/pages/JamfConnectionsPage.h"

#include "jamf_settings/JamfProSettingsTab.h"
#include "look/Card.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProConnections.h"

#include <QVBoxLayout>

JamfConnectionsPage::JamfConnectionsPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent) {
    JamfProConnections& store = context.connections();
    m_editor = new JamfProSettingsTab(store);
    // The editor keeps this height however tall the page is.
    m_editor->setFixedHeight(560);
    addContent(new Card(QString(), m_editor));
    auto* note =
        new ToneLabel(QStringLiteral("Add as many servers as you need and tick the one to use. Client "
                                     "secrets are kept in your Keychain, never in a file."),
                      Tokens::help(), ToneLabel::secondary());
    note->setObjectName(QStringLiteral("jamfConnections.note"));
    note->setWordWrap(true);
    addContent(note);
    // The stretch takes the spare height, so the card and note stay at the top.
    contentLayout()->addStretch(1);
}
