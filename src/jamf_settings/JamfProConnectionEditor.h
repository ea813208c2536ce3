#pragma once

#include "services/JamfProConnection.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class JamfProConnections;
class LookButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class SymbolView;
class ToneLabel;

// Edits one saved Jamf Pro connection: name, server URL, client ID and client
// secret. "Save" writes the record to the store and a typed secret to the
// keychain; "Test connection" asks the server for a token with the values in
// the fields. A stored secret is never read back into the window.
class JamfProConnectionEditor : public QWidget {
    Q_OBJECT
public:
    struct TestState {
        enum class Kind { idle, testing, connected, failed };
        Kind kind = Kind::idle;
        QString message; // the failure's text
        friend bool operator==(const TestState&, const TestState&) = default;
    };

    // The secret is read and written through the store's vault (the keychain in the program).
    JamfProConnectionEditor(JamfProConnections& store, const JamfProConnection& connection,
                            QWidget* parent = nullptr);
    ~JamfProConnectionEditor() override;

    const QString& connectionID() const { return m_connection.id; }
    // The record as now stored; the fields keep what the user typed.
    void setConnection(const JamfProConnection& connection);

    bool isDirty() const;
    // Whether the record is in the store yet: one that "+" made is saved, and only then
    // can become active, once it has a server address.
    bool isSaved() const;
    bool hasServer() const;
    bool canSave() const;
    bool canTest() const;
    bool hasSavedSecret() const { return m_hasSavedSecret; }
    bool isReplacingSecret() const { return m_replacingSecret; }
    bool isSecretRevealed() const { return m_revealSecret; }
    const TestState& testState() const { return m_testState; }
    const std::optional<QString>& saveMessage() const { return m_saveMessage; }

    // Resolves when the first keychain look-up (is a secret stored?) has answered.
    bool secretLookupDone() const { return m_lookupDone; }

    QCoro::Task<> save();
    QCoro::Task<> test();

    // Said of a saved connection whose secret the keychain does not hold.
    static QString missingSecretText();

signals:
    // After every change of state the view shows (tests wait on it).
    void stateChanged();

private:
    QCoro::Task<> lookUpSavedSecret();
    void secretStored(const QString& secret);
    void lateKeychainAnswer(const QString& connectionID, const QString& message);
    void refresh();
    void setTestState(TestState state);
    QWidget* buildSecretField();
    QWidget* buildTestStatus();

    JamfProConnections& m_store;
    JamfProConnection m_connection;
    QString m_typedSecret;
    bool m_revealSecret = false;
    bool m_replacingSecret = false;
    bool m_hasSavedSecret = false;
    bool m_lookupDone = false;
    bool m_saving = false;
    std::optional<QString> m_saveMessage;
    // The secret of a save whose keychain request has not answered yet.
    std::optional<QString> m_lateSecret;
    TestState m_testState;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_clientID = nullptr;
    QStackedWidget* m_secretModes = nullptr;
    QLineEdit* m_secret = nullptr;
    QToolButton* m_reveal = nullptr;
    LookButton* m_replaceCancel = nullptr;
    LookButton* m_save = nullptr;
    LookButton* m_test = nullptr;
    QStackedWidget* m_testStatus = nullptr;
    QLabel* m_failedText = nullptr;
    ToneLabel* m_saveLine = nullptr;
    ToneLabel* m_needsServer = nullptr;
};
