#include "tools/jamf/pages/IconConnectionCard.h"

#include "tools/jamf/IconConnection.h"

#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProConnections.h"
#include "toolkit/JamfConnectionPicker.h"
#include "toolkit/PageTask.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

LookButton* glass(const QString& title, const QString& help) {
    auto* button = new LookButton(title, LookButton::Style::bordered);
    button->setToolTip(help);
    return button;
}

QLineEdit* field(const QString& id, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setObjectName(id);
    edit->setPlaceholderText(placeholder);
    return edit;
}

ToneLabel* statusLine(ToneLabel::ColorFor color) {
    auto* label = new ToneLabel(QString(), Tokens::help(), std::move(color));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

IconConnectionCard::IconConnectionCard(std::shared_ptr<IconConnection> connection, QWidget* parent)
    : Card(QStringLiteral("Jamf Pro connection"), nullptr, parent), m_connection(std::move(connection)) {
    JamfProConnections& store = m_connection->store();

    m_chooser = new QWidget;
    auto* chooser = new QVBoxLayout(m_chooser);
    chooser->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* picker = new JamfConnectionPicker(store, nullptr, &JamfConnectionPicker::hostedEntryText);
    picker->setObjectName(QStringLiteral("icons.connection"));
    picker->setToolTip(QString()); // connections are added right beside it
    picker->setMaximumWidth(360);
    row->addWidget(picker, 1, Qt::AlignVCenter);
    row->addStretch(1);
    auto* add =
        glass(QStringLiteral("Add…"),
              QStringLiteral("Add a Jamf Pro server and API client. The secret is stored in your Keychain."));
    add->setObjectName(QStringLiteral("icons.add"));
    connect(add, &QPushButton::clicked, this, [this] { m_connection->add(); });
    m_edit = glass(QStringLiteral("Edit…"), QStringLiteral("Change the selected Jamf Pro connection."));
    m_edit->setObjectName(QStringLiteral("icons.edit"));
    connect(m_edit, &QPushButton::clicked, this, [this] { m_connection->edit(); });
    m_test = glass(QStringLiteral("Test"),
                   QStringLiteral("Checks the URL, client ID and secret by asking Jamf Pro for a token."));
    m_test->setObjectName(QStringLiteral("icons.test"));
    connect(m_test, &QPushButton::clicked, this,
            [this] { PageTask::run(m_connection, &IconConnection::test); });
    row->setSpacing(8);
    row->addWidget(add, 0, Qt::AlignVCenter);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_test, 0, Qt::AlignVCenter);
    chooser->addLayout(row);
    m_chooserStatus = statusLine(ToneLabel::secondary());
    m_chooserStatus->setObjectName(QStringLiteral("icons.status"));
    chooser->addWidget(m_chooserStatus);
    addContent(m_chooser);

    m_editor = new QWidget;
    m_editor->setMaximumWidth(480);
    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(8);
    m_name = field(QStringLiteral("icons.name"), QStringLiteral("Name"));
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_connection->setName(text); });
    m_url = field(QStringLiteral("icons.url"), QStringLiteral("https://yourcompany.jamfcloud.com"));
    connect(m_url, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_connection->setServerURL(text); });
    m_clientID = field(QStringLiteral("icons.clientID"), QStringLiteral("API client ID"));
    connect(m_clientID, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_connection->setClientID(text); });
    m_secret = field(QStringLiteral("icons.secret"), QString());
    m_secret->setEchoMode(QLineEdit::Password);
    connect(m_secret, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_connection->setSecretDraft(text); });
    for (QLineEdit* edit : {m_name, m_url, m_clientID, m_secret})
        editor->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* save = new LookButton(QStringLiteral("Save"), LookButton::Style::prominent);
    save->setObjectName(QStringLiteral("icons.save"));
    save->setToolTip(QStringLiteral("Saves this connection. The secret goes to your Keychain."));
    connect(save, &QPushButton::clicked, this,
            [this] { PageTask::run(m_connection, &IconConnection::save); });
    auto* cancel = glass(QStringLiteral("Cancel"), QString());
    cancel->setObjectName(QStringLiteral("icons.cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_connection->cancel(); });
    m_delete = glass(QStringLiteral("Delete"),
                     QStringLiteral("Removes this connection and its Keychain secret from this Mac."));
    m_delete->setObjectName(QStringLiteral("icons.delete"));
    connect(m_delete, &QPushButton::clicked, this,
            [this] { PageTask::run(m_connection, &IconConnection::remove); });
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    editor->addLayout(buttons);
    m_editorStatus = statusLine(ToneLabel::fixed(Tokens::error()));
    m_editorStatus->setObjectName(QStringLiteral("icons.editorStatus"));
    editor->addWidget(m_editorStatus);
    addContent(m_editor);

    connect(m_connection.get(), &IconConnection::changed, this, &IconConnectionCard::sync);
    connect(&store, &JamfProConnections::connectionsChanged, this, &IconConnectionCard::sync);
    connect(&store, &JamfProConnections::activeIDChanged, this, &IconConnectionCard::sync);
    sync();
}

IconConnectionCard::~IconConnectionCard() = default;

void IconConnectionCard::sync() {
    const IconConnection& c = *m_connection;
    const bool editing = c.editing().has_value();
    const bool active = c.store().active().has_value();
    m_chooser->setVisible(!editing);
    m_editor->setVisible(editing);
    m_edit->setEnabled(active);
    m_test->setEnabled(active);
    const QString status = c.status().value_or(QString());
    m_chooserStatus->setText(status);
    m_chooserStatus->setVisible(c.status().has_value());
    m_editorStatus->setText(status);
    m_editorStatus->setVisible(c.status().has_value());
    if (!editing) {
        for (QLineEdit* edit : {m_name, m_url, m_clientID, m_secret})
            edit->clear();
        return;
    }
    // Only what the user did not type is written back, so the cursor stays put.
    const JamfProConnection& e = *c.editing();
    if (m_name->text() != e.name)
        m_name->setText(e.name);
    if (m_url->text() != e.serverURL)
        m_url->setText(e.serverURL);
    if (m_clientID->text() != e.clientID)
        m_clientID->setText(e.clientID);
    if (m_secret->text() != c.secretDraft())
        m_secret->setText(c.secretDraft());
    const bool isNew = c.editingIsNew();
    m_secret->setPlaceholderText(isNew ? QStringLiteral("Client secret")
                                       : QStringLiteral("Client secret (leave blank to keep)"));
    m_delete->setVisible(!isNew);
}
