#pragma once

#include "services/PlatformClient.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QCoroTask>

#include <optional>

class PlatformConnection;

// The state and the operations behind the Send to Jamf card: the Platform API
// connection's setup and test, the target device groups (ticked or pasted), and
// the blueprint made from the host's components, deployed at once when asked,
// and deleted again. Only the connection is stored; everything else ends with the card.
class SendToJamfState : public QObject {
    Q_OBJECT
public:
    using Group = PlatformClient::DeviceGroup;

    // The region picker's choices: label and stored value.
    static const QList<std::pair<QString, QString>>& regions();

    explicit SendToJamfState(PlatformConnection& connection, QObject* parent = nullptr);

    PlatformConnection& connection() const { return m_connection; }
    // Both as last read from the connection and the keychain.
    bool configured() const { return m_configured; }
    bool secretStored() const { return m_secretStored; }
    QCoro::Task<> refreshConnection();
    // The setup shows while the connection is incomplete or being edited.
    bool showsSetup() const { return m_editing || !m_configured; }

    // The host's inputs: the blueprint components of its payload and its suggested name.
    const QVariantList& components() const { return m_components; }
    const QString& defaultName() const { return m_defaultName; }
    // A name the user left at the old suggestion follows the new one.
    void setInputs(const QVariantList& components, const QString& defaultName);
    // When the card comes on screen without a name, it takes the suggestion.
    void fillEmptyName();

    bool editing() const { return m_editing; }
    // "Edit Connection" (the typed secret is forgotten) and "Cancel".
    void setEditing(bool editing);
    const QString& secretDraft() const { return m_secretDraft; }
    void setSecretDraft(const QString& secret);
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QList<Group>& groups() const { return m_groups; }
    const QSet<QString>& chosen() const { return m_chosen; }
    void setChosen(const QString& groupID, bool on);
    const QString& pastedIDs() const { return m_pastedIDs; }
    void setPastedIDs(const QString& text);
    bool deploy() const { return m_deploy; }
    void setDeploy(bool deploy);
    bool busy() const { return m_busy; }
    const std::optional<QString>& status() const { return m_status; }
    const std::optional<QString>& createdID() const { return m_createdID; }

    // The ticked groups, then each pasted identifier that is not ticked, as typed.
    QStringList groupIDs() const;
    bool canSend() const;
    QString sendTitle() const;

    QCoro::Task<> saveAndTest();
    QCoro::Task<> loadGroups();
    QCoro::Task<> send();
    QCoro::Task<> deleteBlueprint(QString blueprintID);

    // For views made from state already known (the gallery): no request is made.
    void setGroups(const QList<Group>& groups);
    void setResult(std::optional<QString> createdID, std::optional<QString> status);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    void setStatus(std::optional<QString> text);

    PlatformConnection& m_connection;
    bool m_configured = false;
    bool m_secretStored = false;
    quint64 m_connectionAsk = 0;
    QVariantList m_components;
    QString m_defaultName;
    bool m_editing = false;
    QString m_secretDraft;
    QString m_name;
    QList<Group> m_groups;
    QSet<QString> m_chosen;
    QString m_pastedIDs;
    bool m_deploy = false;
    bool m_busy = false;
    std::optional<QString> m_status;
    std::optional<QString> m_createdID;
};
