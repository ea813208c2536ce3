#include "tools/blueprint/pages/SendToJamfCard.h"

#include "look/ConfirmButton.h"
#include "look/GlassButton.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/PlatformConnection.h"
#include "toolkit/PageTask.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

ToneLabel* helpLine(const QString& text) {
    auto* label = new ToneLabel(text, Tokens::help(), ToneLabel::secondary());
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QHBoxLayout* buttonRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

// Sets a field from the state without disturbing one the user is typing in.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

} // namespace

QString SendToJamfCard::connectionSummary(const QString& region, const QString& environmentID) {
    constexpr qsizetype shown = 8;
    return QStringLiteral("Region ") + region.toUpper() + QStringLiteral(", environment ") +
           environmentID.left(shown) + (environmentID.size() > shown ? QStringLiteral("…") : QString());
}

SendToJamfCard::SendToJamfCard(PlatformConnection& connection, QWidget* parent)
    : Card(QStringLiteral("Send to Jamf (Platform API blueprint)"), nullptr, parent),
      m_state(std::make_shared<SendToJamfState>(connection)) {
    setObjectName(QStringLiteral("send.card"));
    m_setup = buildSetup();
    addContent(m_setup);
    m_sendFace = buildSendFace();
    addContent(m_sendFace);

    m_status = helpLine(QString());
    m_status->setObjectName(QStringLiteral("send.status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    addContent(m_status);

    connect(m_state.get(), &SendToJamfState::changed, this, &SendToJamfCard::sync);
    sync();
    PageTask::keep(m_state, m_state->refreshConnection());
}

QWidget* SendToJamfCard::buildSetup() {
    PlatformConnection& connection = m_state->connection();
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("send.setup"));
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(helpLine(QStringLiteral(
        "Create an integration in Jamf Account under Integrations, scoped to a Platform environment, with "
        "blueprints read, create, update, delete and deploy, plus device groups read.")));

    auto* gridHolder = new QWidget;
    gridHolder->setMaximumWidth(480);
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const auto label = [](const QString& text) {
        auto* l = new QLabel(text);
        l->setFont(Tokens::field());
        return l;
    };

    m_region = new QComboBox;
    m_region->setObjectName(QStringLiteral("send.region"));
    m_region->setFixedWidth(120);
    for (const auto& [title, value] : SendToJamfState::regions())
        m_region->addItem(title, value);
    connect(m_region, &QComboBox::activated, this,
            [this](int index) { m_state->connection().setRegion(m_region->itemData(index).toString()); });
    grid->addWidget(label(QStringLiteral("Region")), 0, 0);
    grid->addWidget(m_region, 0, 1, Qt::AlignLeft);

    m_clientID = new QLineEdit;
    m_clientID->setObjectName(QStringLiteral("send.clientID"));
    connect(m_clientID, &QLineEdit::textEdited, &connection, &PlatformConnection::setClientID);
    grid->addWidget(label(QStringLiteral("Client ID")), 1, 0);
    grid->addWidget(m_clientID, 1, 1);

    m_secret = new QLineEdit;
    m_secret->setObjectName(QStringLiteral("send.secret"));
    m_secret->setEchoMode(QLineEdit::Password);
    connect(m_secret, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setSecretDraft(text); });
    grid->addWidget(label(QStringLiteral("Client secret")), 2, 0);
    grid->addWidget(m_secret, 2, 1);

    m_environmentID = new QLineEdit;
    m_environmentID->setObjectName(QStringLiteral("send.environmentID"));
    m_environmentID->setPlaceholderText(QStringLiteral("UUID from the integration's details"));
    connect(m_environmentID, &QLineEdit::textEdited, &connection, &PlatformConnection::setEnvironmentID);
    grid->addWidget(label(QStringLiteral("Environment ID")), 3, 0);
    grid->addWidget(m_environmentID, 3, 1);
    grid->setColumnStretch(1, 1);
    column->addWidget(gridHolder);

    auto* row = buttonRow();
    auto* save = glassButton(
        QStringLiteral("Save and Test"),
        QStringLiteral("Saves the connection (secret in your Keychain) and checks it by requesting a token."),
        LookButton::Style::prominent);
    save->setObjectName(QStringLiteral("send.saveAndTest"));
    connect(save, &QAbstractButton::clicked, this,
            [this] { PageTask::keep(m_state, m_state->saveAndTest()); });
    row->addWidget(save);
    m_cancel = glassButton(QStringLiteral("Cancel"), QString());
    m_cancel->setObjectName(QStringLiteral("send.cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_state->setEditing(false); });
    row->addWidget(m_cancel);
    row->addStretch(1);
    column->addLayout(row);
    return face;
}

QWidget* SendToJamfCard::buildSendFace() {
    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("send.face"));
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_connectionLine = helpLine(QString());
    m_connectionLine->setObjectName(QStringLiteral("send.connection"));
    m_connectionLine->setWordWrap(false);
    header->addWidget(m_connectionLine);
    header->addStretch(1);
    auto* edit = glassButton(QStringLiteral("Edit Connection"),
                             QStringLiteral("Change the Platform API region, client, secret or environment."),
                             LookButton::Style::bordered, LookButton::Size::small);
    edit->setObjectName(QStringLiteral("send.edit"));
    connect(edit, &QAbstractButton::clicked, this, [this] { m_state->setEditing(true); });
    header->addWidget(edit);
    column->addLayout(header);

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("send.name"));
    m_name->setPlaceholderText(QStringLiteral("Blueprint name"));
    m_name->setMaximumWidth(420);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setName(text); });
    column->addWidget(m_name);

    auto* groupsRow = buttonRow();
    auto* load = glassButton(
        QStringLiteral("Load Device Groups"),
        QStringLiteral("Lists computer groups from Jamf so you can pick where the blueprint goes."));
    load->setObjectName(QStringLiteral("send.loadGroups"));
    connect(load, &QAbstractButton::clicked, this,
            [this] { PageTask::keep(m_state, m_state->loadGroups()); });
    groupsRow->addWidget(load);
    m_pasted = new QLineEdit;
    m_pasted->setObjectName(QStringLiteral("send.pastedIDs"));
    m_pasted->setPlaceholderText(QStringLiteral("Or paste device group IDs"));
    m_pasted->setMaximumWidth(360);
    connect(m_pasted, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setPastedIDs(text); });
    groupsRow->addWidget(m_pasted, 1);
    groupsRow->addStretch(0);
    column->addLayout(groupsRow);

    m_groupList = new QWidget;
    auto* groupRows = new QVBoxLayout(m_groupList);
    groupRows->setContentsMargins(0, 0, 0, 0);
    groupRows->setSpacing(3);
    m_groupBoxes = std::make_unique<BlueprintKit::GroupBoxes>(
        groupRows, QStringLiteral("send.group."),
        [this](const QString& id, bool on) { m_state->setChosen(id, on); });
    column->addWidget(m_groupList);

    m_deploy = new QCheckBox(QStringLiteral("Deploy right away"));
    m_deploy->setObjectName(QStringLiteral("send.deploy"));
    connect(m_deploy, &QCheckBox::toggled, this, [this](bool on) { m_state->setDeploy(on); });
    column->addWidget(m_deploy);

    auto* row = buttonRow();
    m_send = glassButton(
        QString(),
        QStringLiteral(
            "Creates the blueprint in Jamf. With Deploy right away ticked, it also starts sending it to the "
            "groups."),
        LookButton::Style::prominent);
    m_send->setObjectName(QStringLiteral("send.send"));
    connect(m_send, &QAbstractButton::clicked, this, [this] { PageTask::keep(m_state, m_state->send()); });
    row->addWidget(m_send);
    m_delete = new ConfirmButton(QStringLiteral("Delete This Blueprint"), Tokens::error(), [this] {
        if (const std::optional<QString> id = m_state->createdID())
            PageTask::keep(m_state, m_state->deleteBlueprint(*id));
    });
    m_delete->setObjectName(QStringLiteral("send.delete"));
    row->addWidget(m_delete);
    row->addStretch(1);
    column->addLayout(row);

    m_empty = helpLine(QStringLiteral("Nothing to send yet. Add an app and set at least one value."));
    m_empty->setObjectName(QStringLiteral("send.empty"));
    column->addWidget(m_empty);
    return face;
}

void SendToJamfCard::setInputs(const QVariantList& components, const QString& defaultName) {
    m_state->setInputs(components, defaultName);
}

void SendToJamfCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    m_state->fillEmptyName();
    // The secret or the identifiers may have changed elsewhere since the card was last shown.
    PageTask::keep(m_state, m_state->refreshConnection());
}

void SendToJamfCard::sync() {
    const SendToJamfState& s = *m_state;
    const PlatformConnection& connection = s.connection();
    const bool setup = s.showsSetup();
    m_setup->setVisible(setup);
    m_sendFace->setVisible(!setup);

    {
        const QSignalBlocker blocker(m_region);
        const int index = m_region->findData(connection.region());
        m_region->setCurrentIndex(index >= 0 ? index : 0);
    }
    showText(m_clientID, connection.clientID());
    showText(m_secret, s.secretDraft());
    m_secret->setPlaceholderText(s.secretStored() ? QStringLiteral("Saved. Leave blank to keep.")
                                                  : QString());
    showText(m_environmentID, connection.environmentID());
    m_cancel->setVisible(s.configured());

    m_connectionLine->setText(connectionSummary(connection.region(), connection.environmentID()));
    showText(m_name, s.name());
    showText(m_pasted, s.pastedIDs());
    m_groupList->setVisible(!s.groups().isEmpty());
    m_groupBoxes->show(s.groups(), s.chosen());
    {
        const QSignalBlocker blocker(m_deploy);
        m_deploy->setChecked(s.deploy());
    }
    m_send->setText(s.sendTitle());
    m_send->setEnabled(s.canSend());
    m_delete->setVisible(s.createdID().has_value());
    m_empty->setVisible(s.components().isEmpty());

    m_status->setVisible(s.status().has_value());
    m_status->setText(s.status().value_or(QString()));
}
