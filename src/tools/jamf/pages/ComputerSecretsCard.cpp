#include "tools/jamf/pages/ComputerSecretsCard.h"

#include "tools/jamf/ComputerSecrets.h"

#include "look/ConfirmButton.h"
#include "look/Divider.h"
#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/SelectionFill.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/PageTask.h"
#include "toolkit/SecretClipboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

LookButton* glass(const QString& title) {
    return new LookButton(title, LookButton::Style::bordered);
}

// A revealed value on the selection fill, selectable as plain text.
class SecretValue : public ToneLabel {
public:
    explicit SecretValue(const QString& value)
        : ToneLabel(value, Tokens::monospaced(15, QFont::Medium), ToneLabel::primary()) {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setContentsMargins(8, 4, 8, 4);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        paintSelectionFill(*this, 6);
        ToneLabel::paintEvent(event);
    }
};

QString capitalised(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

} // namespace

ComputerSecretsCard::ComputerSecretsCard(JamfProConnections& store, const QString& computerId,
                                         const QString& managementId, const QString& name, QWidget* parent)
    : Card(QStringLiteral("Passwords and keys"), nullptr, parent),
      m_secrets(std::make_shared<ComputerSecrets>(store, computerId, managementId, name)) {
    setObjectName(QStringLiteral("lookup.secrets"));
    auto* intro =
        new ToneLabel(QStringLiteral("Each view is recorded in Jamf Pro. Values hide again after a minute."),
                      Tokens::help(), ToneLabel::secondary());
    intro->setWordWrap(true);
    addContent(intro);
    addContent(new ToneLabel(QStringLiteral("Local admin password (LAPS)"), Tokens::rowTitle(),
                             ToneLabel::primary()));
    m_accountsNote = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_accountsNote->setObjectName(QStringLiteral("secrets.accountsNote"));
    m_accountsNote->setTextFormat(Qt::PlainText);
    m_accountsNote->setWordWrap(true);
    addContent(m_accountsNote);
    m_accounts = new QVBoxLayout;
    m_accounts->setContentsMargins(0, 0, 0, 0);
    m_accounts->setSpacing(8);
    addContent(m_accounts);
    addContent(new Divider);
    m_fileVault = new QVBoxLayout;
    m_fileVault->setContentsMargins(0, 0, 0, 0);
    m_fileVault->setSpacing(8);
    addContent(m_fileVault);
    m_note = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_note->setObjectName(QStringLiteral("secrets.note"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    addContent(m_note);

    connect(m_secrets.get(), &ComputerSecrets::changed, this, &ComputerSecretsCard::sync);
    sync();
}

ComputerSecretsCard::~ComputerSecretsCard() = default;

void ComputerSecretsCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    PageTask::run(m_secrets, &ComputerSecrets::loadAccounts);
}

QWidget* ComputerSecretsCard::secretRow(const QString& value, const QString& label) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* shown = new SecretValue(value);
    shown->setObjectName(QStringLiteral("secret.") + label);
    line->addWidget(shown, 0, Qt::AlignVCenter);
    auto* copy = glass(m_secrets->copied() == label ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("secret.copy"));
    connect(copy, &QPushButton::clicked, this, [this, value, label] {
        SecretClipboard::copy(value);
        m_secrets->markCopied(label);
    });
    line->addWidget(copy, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

void ComputerSecretsCard::sync() {
    const ComputerSecrets& s = *m_secrets;
    m_accountsNote->setText(s.accountsNote().value_or(QString()));
    m_accountsNote->setVisible(s.accountsNote().has_value());

    LayoutItems::clear(m_accounts);
    for (const JamfSecrets::LapsAccount& account : s.accounts()) {
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("secrets.account"));
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* user = new QLabel(account.username);
        user->setTextFormat(Qt::PlainText);
        user->setFont(Tokens::field());
        row->addWidget(user, 0, Qt::AlignVCenter);
        row->addWidget(new KindBadge(JamfSecrets::sourceLabel(account.source), Tokens::systemGray()), 0,
                       Qt::AlignVCenter);
        row->addStretch(1);
        const bool revealed = s.shownPassword() && s.shownPassword()->account == account.id();
        if (revealed) {
            auto* hide = glass(QStringLiteral("Hide"));
            hide->setObjectName(QStringLiteral("secrets.hidePassword"));
            connect(hide, &QPushButton::clicked, this, [this] { m_secrets->hidePassword(); });
            row->addWidget(hide, 0, Qt::AlignVCenter);
        } else {
            auto* show =
                new ConfirmButton(QStringLiteral("Show Password"), Tokens::warning(), [this, account] {
                    PageTask::run(m_secrets, &ComputerSecrets::showPassword, account);
                });
            show->setObjectName(QStringLiteral("secrets.showPassword"));
            show->setToolTip(
                QStringLiteral("Shows this account's current password. Jamf Pro then rotates it after "
                               "the time set in its LAPS settings. Second click confirms."));
            row->addWidget(show, 0, Qt::AlignVCenter);
        }
        lines->addLayout(row);
        if (revealed)
            lines->addWidget(secretRow(s.shownPassword()->value, QStringLiteral("password")));
        m_accounts->addWidget(block);
    }

    LayoutItems::clear(m_fileVault);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new ToneLabel(QStringLiteral("FileVault personal recovery key"), Tokens::rowTitle(),
                                 ToneLabel::primary()),
                   0, Qt::AlignVCenter);
    if (const auto& key = s.fileVault()) {
        auto* caption =
            new ToneLabel(capitalised(key->state) + QStringLiteral(", key ") + key->validity.toLower(),
                          Tokens::help(), ToneLabel::secondary());
        caption->setObjectName(QStringLiteral("secrets.keyCaption"));
        caption->setTextFormat(Qt::PlainText);
        row->addWidget(caption, 0, Qt::AlignVCenter);
        row->addStretch(1);
        auto* hide = glass(QStringLiteral("Hide"));
        hide->setObjectName(QStringLiteral("secrets.hideRecoveryKey"));
        connect(hide, &QPushButton::clicked, this, [this] { m_secrets->hideRecoveryKey(); });
        row->addWidget(hide, 0, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
        auto* show = new ConfirmButton(QStringLiteral("Show Recovery Key"), Tokens::warning(), [this] {
            PageTask::run(m_secrets, &ComputerSecrets::showRecoveryKey);
        });
        show->setObjectName(QStringLiteral("secrets.showRecoveryKey"));
        show->setToolTip(QStringLiteral(
            "Shows the personal recovery key Jamf Pro escrowed for this Mac. Second click confirms."));
        row->addWidget(show, 0, Qt::AlignVCenter);
    }
    m_fileVault->addLayout(row);
    if (const auto& key = s.fileVault())
        m_fileVault->addWidget(secretRow(key->key, QStringLiteral("recovery key")));

    m_note->setText(s.note().value_or(QString()));
    m_note->setVisible(s.note().has_value());
}
