#pragma once

#include "toolkit/RevealOnPage.h"
#include "toolkit/ToolPage.h"
#include "tools/identity/UsersActions.h"

#include <memory>
#include <optional>

class Card;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class OutputBox;
class QProgressBar;
class ToneLabel;
class QVBoxLayout;

// The Users tool: the Mac's local accounts with their admin, Secure Token and
// volume-owner badges, the action bar of the selected account, the form of the
// chosen action and the result of the last change. The state and the changes are
// UsersActions; the page shows them and binds its controls to them.
class UsersPage : public ToolPage {
    Q_OBJECT
public:
    using Action = UsersActions::Action;

    explicit UsersPage(const ToolContext& context, QWidget* parent = nullptr);
    ~UsersPage() override;

    UsersActions& actions() const { return *m_state; }
    void refresh();

    static QString title(Action action, const std::optional<LocalUser>& user);
    static QString explanation(Action action, const std::optional<LocalUser>& user);
    static QString primaryLabel(Action action, const std::optional<LocalUser>& user);
    // Whether the action's primary control takes two clicks.
    static bool isTwoClick(Action action, const std::optional<LocalUser>& user);

private:
    void sync();
    void rebuildList();
    void rebuildForm();
    QWidget* actionBar(const LocalUser& user);
    void choose(Action action);
    void runAction();

    std::shared_ptr<UsersActions> m_state;
    QProgressBar* m_loading;
    ToneLabel* m_loadNote = nullptr;
    bool m_loadedOnce = false;
    QVBoxLayout* m_rows;
    Card* m_form = nullptr;
    QVBoxLayout* m_formSlot;
    OutputBox* m_output;
    QString m_listShown;
    QString m_formShown;
    // The open form's fields and the state each edits; the actions clear the state.
    using TextField =
        std::pair<const QString& (UsersActions::*)() const, void (UsersActions::*)(const QString&)>;
    using FlagField = std::pair<bool (UsersActions::*)() const, void (UsersActions::*)(bool)>;
    void syncOpenForm();
    void buildForm(Action action, const std::optional<LocalUser>& user);
    QWidget* formFields(Action action, const std::optional<LocalUser>& user);
    void addFormField(QGridLayout* grid, int& row, const QString& labelText, TextField bound, bool secure,
                      const QString& placeholder, const QString& id);
    void addFormCheck(QGridLayout* grid, int& row, const QString& labelText, FlagField bound,
                      const QString& id);
    void addCommandDisclosure(Action action, const std::optional<LocalUser>& user);
    QHBoxLayout* formButtons(Action action, const std::optional<LocalUser>& user);

    QList<std::pair<QLineEdit*, TextField>> m_boundFields;
    QList<std::pair<QCheckBox*, FlagField>> m_boundChecks;
    RevealOnChange<std::optional<Action>> m_actionReveal;
    RevealOnChange<QString> m_outputReveal;
};
