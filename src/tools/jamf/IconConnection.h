#pragma once

#include "services/JamfProConnection.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class JamfProClient;
class JamfProConnections;

// The Icon Uploader's connection card: choosing the active saved connection,
// adding one or changing or deleting the active one with its keychain secret, and
// testing it. Works on the application's own store, so what is chosen or saved
// here is the active connection everywhere. The typed secret is never shown and
// is forgotten when the editor closes.
class IconConnection : public QObject {
    Q_OBJECT
public:
    explicit IconConnection(JamfProConnections& store, QObject* parent = nullptr);

    JamfProConnections& store() const { return m_store; }
    const std::optional<JamfProConnection>& editing() const { return m_editing; }
    // Whether the connection in the editor is not saved yet.
    bool editingIsNew() const;
    const QString& secretDraft() const { return m_secretDraft; }
    const std::optional<QString>& status() const { return m_status; }

    // The editor's fields; they change only a connection that is open in it.
    void setName(const QString& name);
    void setServerURL(const QString& url);
    void setClientID(const QString& id);
    void setSecretDraft(const QString& secret);

    void add();
    void edit();
    void cancel();
    QCoro::Task<void> save();
    QCoro::Task<void> remove();
    QCoro::Task<void> test();

    // A new client for the active connection and its keychain secret; throws a
    // UserFacingError that says which is missing, or the keychain's own failure.
    QCoro::Task<std::shared_ptr<JamfProClient>> client();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    void setStatus(const std::optional<QString>& status);
    // Listens for the late answer of a keychain that did not answer this card in time.
    void followLateAnswer(const QString& connectionID);
    void lateKeychainAnswer(const QString& connectionID, const QString& message);

    JamfProConnections& m_store;
    std::optional<JamfProConnection> m_editing;
    QString m_secretDraft;
    std::optional<QString> m_status;
    std::optional<QString> m_lateAnswer;
};
