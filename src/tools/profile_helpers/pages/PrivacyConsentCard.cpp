/*
 * Edits the justification text, which is held once for the whole payload, and the privacy values
 * of whichever app is selected in the model. The pickers are built once from DDM::privacyKeys and
 * reused for each app: syncSelected reloads them on every model change. Handlers look up the
 * selected app when they run, so nothing here remembers which app is shown.
 */
#include "tools/profile_helpers/pages/PrivacyConsentCard.h"

#include "tools/profile_helpers/DDM.h"
#include "tools/profile_helpers/PayloadBuilderModel.h"

#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

QString PrivacyConsentCard::valueTitle(const QString& value) {
    // Only this one value is reworded; any other is shown as stored. The result is for display and
    // must not be written to the model.
    return value == QLatin1String("WhileUsing") ? QStringLiteral("While using") : value;
}

PrivacyConsentCard::PrivacyConsentCard(PayloadBuilderModel& model, QWidget* parent)
    : Card(QStringLiteral("Privacy consent (macOS 27 declaration)"), nullptr, parent), m_model(model) {
    auto* about = new ToneLabel(
        QStringLiteral(
            "Apple's replacement for the deprecated PPPC services. It doesn't grant silently: the user "
            "sees one prompt naming your organization, with Allow and Not Now. It needs a supervised "
            "Mac and goes on the user channel. Full Disk Access, Screen Recording and the other "
            "services stay in the profile."),
        Tokens::help(), ToneLabel::secondary());
    about->setWordWrap(true);
    addContent(about);

    m_justification = new QLineEdit(m_model.state().justification);
    m_justification->setObjectName(QStringLiteral("payload.justification"));
    m_justification->setPlaceholderText(
        QStringLiteral("Why your organization needs this (shown to the user, required)"));
    // textEdited fires only for typing, not for setText, so the refresh in syncSelected doesn't
    // call back into the model.
    connect(m_justification, &QLineEdit::textEdited, &m_model, &PayloadBuilderModel::setJustification);
    addContent(m_justification);

    m_heading = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary());
    m_heading->setTextFormat(Qt::PlainText);
    addContent(m_heading);
    m_rows = new QWidget;
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const DDM::PrivacyKey& key : DDM::privacyKeys()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new ToneLabel(key.label, Tokens::field(), ToneLabel::primary()));
        row->addStretch(1);
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("payload.privacy.") + key.key);
        picker->setFixedWidth(150);
        // The item shows the readable title and carries the raw value as its data. "WhileUsing"
        // reads "While using" but is stored and looked up as "WhileUsing".
        for (const QString& value : key.values)
            picker->addItem(valueTitle(value), value);
        const QString name = key.key;
        // If no app is selected at that moment, the choice is dropped.
        connect(picker, &QComboBox::activated, this, [this, picker, name](int index) {
            if (const AppEntry* app = m_model.selectedApp())
                m_model.setPrivacyValue(app->id, name, picker->itemData(index).toString());
        });
        row->addWidget(picker);
        rows->addLayout(row);
        m_values.insert(key.key, picker);
    }
    addContent(m_rows);
    m_warning = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    addContent(m_warning);

    connect(&m_model, &PayloadBuilderModel::changed, this, &PrivacyConsentCard::syncSelected);
    syncSelected();
}

void PrivacyConsentCard::syncSelected() {
    // setText moves the cursor to the end, so setting it without the comparison would disturb the
    // user at each keystroke in the middle of the text.
    if (m_justification->text() != m_model.state().justification)
        m_justification->setText(m_model.state().justification);
    const AppEntry* app = m_model.selectedApp();
    // Gives three states: no app hides heading, pickers and warning; an app without a code
    // requirement shows only the warning; an app with one shows heading and pickers.
    const bool identified = app && app->codeRequirement;
    m_heading->setVisible(identified);
    m_rows->setVisible(identified);
    m_warning->setVisible(app && !identified);
    // app is dereferenced from here on. The pickers keep their last values, but their rows are
    // hidden by now.
    if (!app)
        return;
    m_heading->setText(QStringLiteral("Permissions for ") + app->name);
    m_warning->setText(
        app->name +
        QStringLiteral(" has no code requirement, so it can't be identified. Drop the installed app."));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        // findData returns -1 for a value the picker doesn't offer; max turns that into 0, so the
        // first item is shown and the stored value stays as it is.
        it.value()->setCurrentIndex(
            std::max(0, it.value()->findData(m_model.privacyValue(app->id, it.key()))));
    }
}
