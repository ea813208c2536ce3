/*
 * Shows and edits the address of a hosted profile, with wording that depends on the kind of
 * payload being built. The model owns both the address and the kind: typing goes into the model,
 * and its changed signal brings the field, warning and texts back in line. The static functions
 * compute the wording without a card.
 */
#include "tools/profile_helpers/pages/LegacyDeclarationCard.h"

#include "tools/profile_helpers/PayloadBuilderModel.h"

#include "look/Eyebrow.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QLineEdit>
#include <QVBoxLayout>

QString LegacyDeclarationCard::titleFor(PayloadBuilder::Kind kind) {
    return kind == PayloadBuilder::Kind::pppc ? QStringLiteral("Also wrap the profile (optional)")
                                              : QStringLiteral("Wrap the profile in a legacy declaration");
}

// Privacy payloads get their own text because there the legacy declaration is an addition; for the
// other two kinds it is described as the DDM route, with only the subject exchanged.
QString LegacyDeclarationCard::explanationFor(PayloadBuilder::Kind kind) {
    if (kind == PayloadBuilder::Kind::pppc)
        return QStringLiteral(
            "For the services the Privacy key can't cover, host the .mobileconfig on an https "
            "URL and the declaration installs it.");
    const QString what = kind == PayloadBuilder::Kind::loginItems ? QStringLiteral("managed login items")
                                                                  : QStringLiteral("notification settings");
    return QStringLiteral("Apple has no declaration for ") + what +
           QStringLiteral(
               ". The DDM route is the legacy declaration, which installs the .mobileconfig from an "
               "https URL. Sending to Jamf below doesn't need this: the profile goes into the blueprint "
               "directly.");
}

QString LegacyDeclarationCard::urlWarning(const QString& url) {
    if (url.isEmpty() || url.toLower().startsWith(QLatin1String("https://")))
        return {};
    return QStringLiteral("The URL has to start with https://");
}

LegacyDeclarationCard::LegacyDeclarationCard(PayloadBuilderModel& model, QWidget* parent)
    : Card(QString(), nullptr, parent), m_model(model) {
    // The title follows the kind, so the card keeps its own heading.
    m_title = new Eyebrow(QString());
    body()->addWidget(m_title, 0, Qt::AlignLeft);
    m_explanation = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_explanation->setWordWrap(true);
    addContent(m_explanation);
    m_url = new QLineEdit(m_model.state().legacyURL);
    m_url->setObjectName(QStringLiteral("payload.legacyURL"));
    m_url->setPlaceholderText(QStringLiteral("https://\u2026 where the .mobileconfig is hosted"));
    addContent(m_url);
    m_warning = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()));
    m_warning->setObjectName(QStringLiteral("payload.legacyURLWarning"));
    addContent(m_warning);
    // Reads the address from the model rather than the field, so it has to run after the model has
    // been updated.
    auto syncWarning = [this] {
        const QString warning = urlWarning(m_model.state().legacyURL);
        m_warning->setText(warning);
        m_warning->setVisible(!warning.isEmpty());
    };
    // textEdited fires for typing but not for setText, so the update from the model below does not
    // come back here as an edit. The warning is refreshed directly and does not depend on the
    // model's signal.
    connect(m_url, &QLineEdit::textEdited, this, [this, syncWarning](const QString& text) {
        m_model.setLegacyURL(text);
        syncWarning();
    });
    connect(&m_model, &PayloadBuilderModel::changed, this, [this, syncWarning] {
        // setText moves the cursor to the end, so it is skipped when the field already holds the
        // model's text, as it does while the user types.
        if (m_url->text() != m_model.state().legacyURL)
            m_url->setText(m_model.state().legacyURL);
        syncWarning();
        syncKind();
    });
    // Fills the title, explanation and warning for the first time, without waiting for a change in
    // the model.
    syncKind();
    syncWarning();
}

void LegacyDeclarationCard::syncKind() {
    m_title->setText(titleFor(m_model.state().kind).toUpper());
    m_explanation->setText(explanationFor(m_model.state().kind));
}
