#pragma once

#include "look/Card.h"

#include <memory>

class ComputerSecrets;
class JamfProConnections;
class QVBoxLayout;
class ToneLabel;

// "Passwords and keys" of the computer open on the Computer Lookup page: its LAPS
// accounts, each password revealed on a confirmed second click, and the FileVault
// personal recovery key the same way. Loads the accounts when it is first shown.
class ComputerSecretsCard : public Card {
    Q_OBJECT
public:
    ComputerSecretsCard(JamfProConnections& store, const QString& computerId, const QString& managementId,
                        const QString& name, QWidget* parent = nullptr);
    ~ComputerSecretsCard() override;

    ComputerSecrets& secrets() const { return *m_secrets; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    QWidget* secretRow(const QString& value, const QString& label);

    std::shared_ptr<ComputerSecrets> m_secrets;
    bool m_loaded = false;
    ToneLabel* m_accountsNote;
    QVBoxLayout* m_accounts;
    QVBoxLayout* m_fileVault;
    ToneLabel* m_note;
};
