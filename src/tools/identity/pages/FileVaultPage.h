#pragma once

#include "toolkit/RevealOnPage.h"

#include "toolkit/ToolPage.h"
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Card;
class FileVaultOperations;
class OutputBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

// The FileVault tool: whether FileVault is on and who can unlock the disk, the
// credentials the actions need, the seven actions with the commands they run, a
// new personal recovery key shown once, and the last action's text. The state
// and the actions are FileVaultOperations; the page only shows and binds them.
class FileVaultPage : public ToolPage {
    Q_OBJECT
public:
    static const QString kickstartPath;

    explicit FileVaultPage(const ToolContext& context, QWidget* parent = nullptr);
    ~FileVaultPage() override;

    FileVaultOperations& operations() const { return *m_ops; }

    // Reads the status and the crypto users again, as "Refresh" does.
    void refresh();

    // The label of a crypto user in the status card, and the type shown beside it.
    static QString userLabel(const std::optional<QString>& name, const QString& type);
    static QString shownType(const QString& type);

private:
    Card* statusCard();
    Card* credentialsCard();
    void bindCredentials();
    Card* actionsCard();
    Card* newKeyCard();
    void sync();
    void syncUsers();
    void syncPickers();
    void start(QCoro::Task<void> (FileVaultOperations::*action)());

    std::shared_ptr<FileVaultOperations> m_ops;
    QLabel* m_status;
    QWidget* m_usersView;
    QVBoxLayout* m_usersList;
    QComboBox* m_authUser;
    QLineEdit* m_authPassword;
    QComboBox* m_targetUser;
    QLineEdit* m_targetPassword;
    QWidget* m_rows;
    QProgressBar* m_progress;
    Card* m_keyCard;
    QLabel* m_key;
    OutputBox* m_output;
    QStringList m_shownUsers;
    RevealOnChange<std::optional<QString>> m_keyReveal;
    RevealOnChange<QString> m_outputReveal;
};
