#include "tools/jamf/ComputerSecrets.h"

#include "model/Scheduler.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

namespace {

const QString lapsPrivilege = QStringLiteral("View Local Admin Password");
const QString fileVaultPrivilege = QStringLiteral("View Disk Encryption Recovery Key");

} // namespace

ComputerSecrets::ComputerSecrets(JamfProConnections& store, QString computerId, QString managementId,
                                 QString name, QObject* parent)
    : QObject(parent), m_store(store), m_computerId(std::move(computerId)),
      m_managementId(std::move(managementId)), m_name(std::move(name)) {}

QString ComputerSecrets::accountsPath() const {
    return QStringLiteral("/api/v2/local-admin-password/") + JamfProClient::pathSegment(m_managementId) +
           QStringLiteral("/accounts");
}

QString ComputerSecrets::passwordPath(const JamfSecrets::LapsAccount& account) const {
    QString path = QStringLiteral("/api/v2/local-admin-password/") +
                   JamfProClient::pathSegment(m_managementId) + QStringLiteral("/account/") +
                   JamfProClient::pathSegment(account.username);
    if (!account.guid.isEmpty())
        path += QLatin1Char('/') + JamfProClient::pathSegment(account.guid);
    return path + QStringLiteral("/password");
}

QString ComputerSecrets::fileVaultPath(int version) const {
    return QStringLiteral("/api/v%1/computers-inventory/").arg(version) +
           JamfProClient::pathSegment(m_computerId) + QStringLiteral("/filevault");
}

QString ComputerSecrets::noClientText() const {
    return m_store.active() ? QStringLiteral("The active connection has no saved secret.")
                            : QStringLiteral("No active Jamf Pro connection.");
}

QCoro::Task<void> ComputerSecrets::loadAccounts() {
    const quint64 load = ++m_load;
    m_accounts.clear();
    m_shownPassword.reset();
    m_fileVault.reset();
    m_note.reset();
    m_copied.reset();
    m_accountsNote = QStringLiteral("Loading…");
    emit changed();

    const std::shared_ptr<JamfProClient> client = co_await m_store.activeClient();
    if (load != m_load)
        co_return;
    if (!client) {
        m_accountsNote = noClientText();
        emit changed();
        co_return;
    }
    if (m_managementId.isEmpty()) {
        m_accountsNote =
            QStringLiteral("This computer has no management ID, so Jamf can't look up LAPS for it.");
        emit changed();
        co_return;
    }
    QCoro::Task<JamfRequest::Outcome> request =
        JamfRequest::send(client, QStringLiteral("GET"), [this] { return accountsPath(); });
    const JamfRequest::Outcome outcome = co_await std::move(request);
    if (load != m_load)
        co_return; // a newer load has wiped this one's results
    const std::optional<QJsonObject> answer = outcome.object();
    if (!outcome.reply) {
        m_accountsNote = QStringLiteral("Couldn't reach Jamf Pro: ") + outcome.failure;
    } else if (outcome.reply->status == 200 && answer) {
        m_accounts = JamfSecrets::accounts(*answer);
        if (m_accounts.isEmpty())
            m_accountsNote = QStringLiteral(
                "Jamf Pro manages no LAPS accounts on this Mac. LAPS covers the admin account created at "
                "enrollment and the Jamf management account, when LAPS is turned on.");
        else
            m_accountsNote.reset();
    } else {
        m_accountsNote = JamfSecrets::explain(outcome.reply->status, lapsPrivilege);
    }
    emit changed();
}

QCoro::Task<std::optional<JamfRequest::Outcome>>
ComputerSecrets::reveal(QList<std::function<QString()>> paths) {
    m_note.reset();
    emit changed();
    const std::shared_ptr<JamfProClient> client = co_await m_store.activeClient();
    if (!client) {
        m_note = noClientText();
        emit changed();
        co_return std::nullopt;
    }
    JamfRequest::Outcome outcome;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QCoro::Task<JamfRequest::Outcome> request =
            JamfRequest::send(client, QStringLiteral("GET"), paths[i]);
        outcome = co_await std::move(request);
        const bool pathMissing = outcome.reply && outcome.reply->status == 404 &&
                                 !JamfSecrets::describesRecord(outcome.reply->body);
        if (!pathMissing)
            break;
    }
    co_return outcome;
}

QCoro::Task<void> ComputerSecrets::showPassword(JamfSecrets::LapsAccount account) {
    QCoro::Task<std::optional<JamfRequest::Outcome>> request =
        reveal({[this, account] { return passwordPath(account); }});
    const std::optional<JamfRequest::Outcome> outcome = co_await std::move(request);
    if (!outcome)
        co_return;
    const std::optional<QJsonObject> answer = outcome->object();
    const QJsonValue password = answer ? answer->value(QLatin1String("password")) : QJsonValue();
    if (!outcome->reply) {
        m_note = QStringLiteral("Couldn't get the password: ") + outcome->failure;
    } else if (outcome->reply->status == 200 && password.isString()) {
        const ShownPassword shown{account.id(), password.toString()};
        m_shownPassword = shown;
        autoHide([this, shown] { return m_shownPassword == shown; }, [this] { m_shownPassword.reset(); });
    } else if (JamfSecrets::noPasswordStored(outcome->reply->status, outcome->reply->body)) {
        m_note = QStringLiteral(
            "Jamf Pro has no LAPS password stored for this account yet. It manages the password only after "
            "LAPS has taken the account over, so check that LAPS is turned on for this Jamf Pro server and "
            "the Mac has checked in since.");
    } else {
        m_note = JamfSecrets::explain(outcome->reply->status, lapsPrivilege);
    }
    emit changed();
}

QCoro::Task<void> ComputerSecrets::showRecoveryKey() {
    QList<std::function<QString()>> paths;
    for (const int version : fileVaultVersions)
        paths.append([this, version] { return fileVaultPath(version); });
    QCoro::Task<std::optional<JamfRequest::Outcome>> request = reveal(paths);
    const std::optional<JamfRequest::Outcome> outcome = co_await std::move(request);
    if (!outcome)
        co_return;
    const std::optional<QJsonObject> answer = outcome->object();
    if (!outcome->reply) {
        m_note = QStringLiteral("Couldn't get the recovery key: ") + outcome->failure;
    } else if (outcome->reply->status == 404 && JamfSecrets::describesRecord(outcome->reply->body)) {
        m_note = QStringLiteral("Jamf Pro has no FileVault recovery key for ") + m_name +
                 QStringLiteral(". The Mac may not be encrypted, or the key was never escrowed.");
    } else if (outcome->reply->status == 404) {
        // A "page not found" on every path says nothing about the Mac's key.
        m_note = QStringLiteral("This Jamf Pro server has none of the FileVault recovery key paths "
                                "the lookup knows (v4, v3 and v1).");
    } else if (outcome->reply->status == 200 && answer) {
        if (const std::optional<JamfSecrets::FileVaultKey> key = JamfSecrets::fileVault(*answer)) {
            m_fileVault = key;
            const JamfSecrets::FileVaultKey shown = *key;
            autoHide([this, shown] { return m_fileVault == shown; }, [this] { m_fileVault.reset(); });
        } else {
            m_note = QStringLiteral("Jamf Pro has no personal recovery key on file for ") + m_name +
                     QLatin1Char('.');
        }
    } else {
        m_note = JamfSecrets::explain(outcome->reply->status, fileVaultPrivilege);
    }
    emit changed();
}

void ComputerSecrets::autoHide(std::function<bool()> stillShown, std::function<void()> hide) {
    Scheduler::after(hideAfterMilliseconds, this, [this, stillShown, hide] {
        if (!stillShown())
            return; // hidden by hand or replaced: this timer is no longer the value's
        hide();
        m_copied.reset();
        emit changed();
    });
}

void ComputerSecrets::hidePassword() {
    m_shownPassword.reset();
    emit changed();
}

void ComputerSecrets::hideRecoveryKey() {
    m_fileVault.reset();
    emit changed();
}

void ComputerSecrets::markCopied(const QString& label) {
    m_copied = label;
    emit changed();
}

void ComputerSecrets::workFailed(const QString& failure) {
    m_note = failure;
    emit changed();
}
