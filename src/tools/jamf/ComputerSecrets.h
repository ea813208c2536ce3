#pragma once

#include "tools/jamf/JamfRequest.h"
#include "tools/jamf/JamfSecrets.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class JamfProConnections;

// The passwords and keys of one computer, fetched from Jamf Pro only when asked:
// its LAPS accounts, at most one revealed password and the FileVault recovery key.
// A revealed value hides again a minute after its reveal. Values live only here:
// nothing is written to a file, a log or the defaults. Its operations are started
// with a share of it held, so it outlives every request it awaits.
class ComputerSecrets : public QObject {
    Q_OBJECT
public:
    struct ShownPassword {
        QString account; // the account's id()
        QString value;
        friend bool operator==(const ShownPassword&, const ShownPassword&) = default;
    };

    static constexpr int hideAfterMilliseconds = 60'000;

    ComputerSecrets(JamfProConnections& store, QString computerId, QString managementId, QString name,
                    QObject* parent = nullptr);

    const QString& computerId() const { return m_computerId; }
    const QString& name() const { return m_name; }
    const QList<JamfSecrets::LapsAccount>& accounts() const { return m_accounts; }
    const std::optional<QString>& accountsNote() const { return m_accountsNote; }
    const std::optional<ShownPassword>& shownPassword() const { return m_shownPassword; }
    const std::optional<JamfSecrets::FileVaultKey>& fileVault() const { return m_fileVault; }
    const std::optional<QString>& note() const { return m_note; }
    const std::optional<QString>& copied() const { return m_copied; }

    QCoro::Task<void> loadAccounts();
    QCoro::Task<void> showPassword(JamfSecrets::LapsAccount account);
    QCoro::Task<void> showRecoveryKey();
    void hidePassword();
    void hideRecoveryKey();
    // Marks the value with that label ("password", "recovery key") as copied.
    void markCopied(const QString& label);

    // The request paths, each identifier one percent-encoded segment (throws
    // JamfProError::invalidURL for "", "." or "..").
    QString accountsPath() const;
    QString passwordPath(const JamfSecrets::LapsAccount& account) const;
    // The FileVault path of one inventory version (4, 3 or 1).
    QString fileVaultPath(int version) const;
    // Newest first: a server without one answers its router's 404, and the next is asked.
    static constexpr int fileVaultVersions[] = {4, 3, 1};

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    // The message when no client can be made: no connection, or one without a secret.
    QString noClientText() const;
    // Clears the note and sends one reveal request to the first path, and to each next
    // one while the server does not have the path; none (with the note saying why)
    // when there is no client to send it with.
    QCoro::Task<std::optional<JamfRequest::Outcome>> reveal(QList<std::function<QString()>> paths);
    void autoHide(std::function<bool()> stillShown, std::function<void()> hide);

    JamfProConnections& m_store;
    QString m_computerId;
    QString m_managementId;
    QString m_name;
    QList<JamfSecrets::LapsAccount> m_accounts;
    std::optional<QString> m_accountsNote;
    std::optional<ShownPassword> m_shownPassword;
    std::optional<JamfSecrets::FileVaultKey> m_fileVault;
    std::optional<QString> m_note;
    std::optional<QString> m_copied;
    quint64 m_load = 0; // the newest accounts load
};
