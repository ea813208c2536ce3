/*
 * Owns the model and lays out the pickers, the cards and the output box that all work on it.
 * Controls write to the model, and its changed signal runs syncKind, which decides what is
 * visible, and then syncOutput, which refreshes the result and announces the blueprint inputs. The
 * cards get a reference to the same model, so they never need to know of one another.
 */
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"

#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/LegacyDeclarationCard.h"
#include "tools/profile_helpers/pages/LoginItemsCard.h"
#include "tools/profile_helpers/pages/NotificationSettingsCard.h"
#include "tools/profile_helpers/pages/PageSegments.h"
#include "tools/profile_helpers/pages/PayloadAppsCard.h"
#include "tools/profile_helpers/pages/PrivacyConsentCard.h"
#include "tools/profile_helpers/pages/PrivacyPermissionsCard.h"

#include "look/SegmentedPicker.h"
#include "toolkit/OutputBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PayloadBuilderPage::PayloadBuilderPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_model(std::make_unique<PayloadBuilderModel>(context.runner())) {
    // Segments are filled in the order of allKinds and allOutputFormats. The handlers below turn
    // an index back into a value through the same lists, and syncKind and syncFormat do the
    // reverse with indexOf, so the titles must not be sorted or filtered on their own.
    QStringList kinds;
    for (PayloadBuilder::Kind kind : PayloadBuilder::allKinds())
        kinds << PayloadBuilder::rawValue(kind);
    QStringList formats;
    for (PayloadBuilder::OutputFormat format : PayloadBuilder::allOutputFormats())
        formats << PayloadBuilder::rawValue(format);
    m_kind = PageSegments::make(kinds, QStringLiteral("payload.kind"));
    m_format = PageSegments::make(formats, QStringLiteral("payload.format"));
    connect(m_kind, &SegmentedPicker::chosen, this,
            [this](int index) { m_model->setKind(PayloadBuilder::allKinds().at(index)); });
    connect(m_format, &SegmentedPicker::chosen, this,
            [this](int index) { m_model->setFormat(PayloadBuilder::allOutputFormats().at(index)); });
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(16);
    pickers->addStretch(1);
    pickers->addWidget(m_kind);
    pickers->addWidget(m_format);
    pickers->addStretch(1);
    contentLayout()->addLayout(pickers);

    m_apps = new PayloadAppsCard(*m_model, context.panels());
    m_pppc = new PrivacyPermissionsCard(*m_model);
    m_login = new LoginItemsCard(*m_model);
    m_notifications = new NotificationSettingsCard(*m_model);
    m_consent = new PrivacyConsentCard(*m_model);
    m_legacy = new LegacyDeclarationCard(*m_model);
    // All six cards stay on the page for good; switching kind or format only shows or hides them,
    // so their widgets keep their state.
    for (QWidget* card :
         std::initializer_list<QWidget*>{m_apps, m_pppc, m_login, m_notifications, m_consent, m_legacy})
        addContent(card);

    OutputBox::Options options;
    options.bareDocument = true;
    m_output = new OutputBox(context, options);
    m_output->setObjectName(QStringLiteral("payload.output"));
    addContent(m_output);
    contentLayout()->addStretch(1);

    connect(m_model.get(), &PayloadBuilderModel::changed, this, [this] {
        syncKind();
        syncOutput();
    });
    // Nothing has been signalled yet, so the first state is applied by hand.
    syncKind();
    syncOutput();
}

// Defined here because the header only forward-declares PayloadBuilderModel, and unique_ptr needs
// the complete type to delete it. The model goes before the base class deletes the child cards, so
// a card's destructor must not use its model reference.
PayloadBuilderPage::~PayloadBuilderPage() = default;

void PayloadBuilderPage::setSendCard(QWidget* card) {
    // Deleting the old card also takes it out of the layout. On the first call the pointer is null
    // and the delete does nothing; a null argument just removes the current card.
    delete m_sendCard;
    m_sendCard = card;
    if (!card)
        return;
    // Below the output box, above the closing stretch.
    contentLayout()->insertWidget(contentLayout()->indexOf(m_output) + 1, card);
    // Emits sendInputsChanged again, so a card connected before this call gets the current inputs
    // without waiting for the next change.
    syncOutput();
}

void PayloadBuilderPage::syncKind() {
    const PayloadBuilder::Kind kind = m_model->state().kind;
    m_kind->setCurrent(int(PayloadBuilder::allKinds().indexOf(kind)));
    m_pppc->setVisible(kind == PayloadBuilder::Kind::pppc);
    m_login->setVisible(kind == PayloadBuilder::Kind::loginItems);
    m_notifications->setVisible(kind == PayloadBuilder::Kind::notifications);
    // Must follow a change of kind too, since the consent card depends on both kind and format.
    syncFormat();
}

void PayloadBuilderPage::syncFormat() {
    const bool declaration = m_model->state().format == PayloadBuilder::OutputFormat::declaration;
    m_format->setCurrent(int(PayloadBuilder::allOutputFormats().indexOf(m_model->state().format)));
    // Shown only for PPPC as a declaration; the legacy card below appears for declarations of
    // every kind.
    m_consent->setVisible(declaration && m_model->state().kind == PayloadBuilder::Kind::pppc);
    m_legacy->setVisible(declaration);
}

void PayloadBuilderPage::syncOutput() {
    m_output->setText(m_model->outputText());
    m_output->setFileName(m_model->state().fileName());
    m_output->setEmptyMessage(m_model->emptyMessage());
    m_output->setCaption(m_model->caption());
    // Sent after every model change, even when the components are the same as before. The emit
    // during construction comes before anyone outside can connect.
    emit sendInputsChanged(m_model->state().blueprintComponents(), m_model->proposedBlueprintName());
}
