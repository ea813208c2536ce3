/*
 * Shows the local accounts as clickable rows, a form for the chosen action, and the text of the
 * last result. State lives in the shared UsersActions object: widgets write to it through setters,
 * and its changed signal leads to sync, which brings the whole page in line. Since sync runs at
 * each such signal, the list and the form are each compared with a text key and rebuilt only when
 * that key differs. An open form that stays is only adjusted, which keeps the user's typing.
 * Selecting a row, choosing an action and running it are separate steps, each going through that
 * state.
 */
#include "tools/identity/pages/UsersPage.h"

#include "tools/identity/pages/UserRow.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/Divider.h"
#include "look/GlassButton.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString outputFileName() {
    return QStringLiteral("Users-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

// A range of 0 to 0 makes Qt show a moving busy indicator and not a percentage, as the length of
// the work isn't known.
QProgressBar* spinner(const QString& id) {
    auto* bar = new QProgressBar;
    bar->setObjectName(id);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(60, 6);
    return bar;
}

// Fills column 0 and leaves the row number alone; the caller moves on when it places the field in
// column 1.
void addFormLabel(QGridLayout* grid, int row, const QString& text) {
    auto* l = new ToneLabel(text, Tokens::field(), ToneLabel::primary());
    l->setTextFormat(Qt::PlainText);
    grid->addWidget(l, row, 0);
}

// Builds the part of the list and form keys that stands for one account. An admin without a token
// who owns the volume gives "jsmith|Jane Smith|101", and no account gives "-". The digits are
// admin, token and owner, in that order. A property that a row or form comes to show has to be
// added here too, or its change won't cause a rebuild.
QString userKey(const std::optional<LocalUser>& user) {
    if (!user)
        return QStringLiteral("-");
    return user->name + QLatin1Char('|') + user->fullName + QLatin1Char('|') + QChar(u'0' + user->isAdmin) +
           QChar(u'0' + user->hasToken) + QChar(u'0' + user->isVolumeOwner);
}

} // namespace

// Token and admin each cover both directions, and the account's present state picks the wording:
// with a token the title says "Remove", without one "Grant". A missing account counts as having
// neither and gives an empty name, which suits adding, where there is no account yet.
QString UsersPage::title(Action action, const std::optional<LocalUser>& user) {
    const QString full = user ? user->fullName : QString();
    const bool token = user && user->hasToken;
    const bool admin = user && user->isAdmin;
    switch (action) {
    case Action::add:
        return QStringLiteral("Add a user");
    case Action::reset:
        return QStringLiteral("Reset password for ") + full;
    case Action::token:
        return (token ? QStringLiteral("Remove") : QStringLiteral("Grant")) +
               QStringLiteral(" Secure Token for ") + full;
    case Action::admin:
        return (admin ? QStringLiteral("Make standard") : QStringLiteral("Make admin")) +
               QStringLiteral(": ") + full;
    case Action::remove:
        return QStringLiteral("Delete ") + full;
    }
    // Reached only with a value outside the listed actions, since each case returns.
    return {};
}

// Describes the change about to happen, not the present state, so it must pick its direction by
// the same flags as title and primaryLabel. Otherwise a form could promise one change under the
// heading of another.
QString UsersPage::explanation(Action action, const std::optional<LocalUser>& user) {
    const bool token = user && user->hasToken;
    const bool admin = user && user->isAdmin;
    switch (action) {
    case Action::add:
        return QStringLiteral(
            "Creates a local account. Approval from an admin with a Secure Token lets the new user "
            "unlock FileVault.");
    case Action::reset:
        return QStringLiteral(
            "Sets a new login password and keeps FileVault in sync. Their login keychain still uses "
            "the old password, so they may be asked to update it.");
    case Action::token:
        return token ? QStringLiteral(
                           "Without a Secure Token this user can't unlock FileVault or approve changes "
                           "for other users.")
                     : QStringLiteral(
                           "Lets this user unlock FileVault and approve changes for other users. You need "
                           "their current password.");
    case Action::admin:
        return admin ? QStringLiteral("This account will lose admin rights.")
                     : QStringLiteral(
                           "This account will be able to change system settings and install software.");
    case Action::remove:
        return QStringLiteral("Removes the account. This can't be undone.");
    }
    return {};
}

QString UsersPage::primaryLabel(Action action, const std::optional<LocalUser>& user) {
    const bool token = user && user->hasToken;
    const bool admin = user && user->isAdmin;
    switch (action) {
    case Action::add:
        return QStringLiteral("Add User");
    case Action::reset:
        return QStringLiteral("Reset Password");
    case Action::token:
        return token ? QStringLiteral("Remove Token") : QStringLiteral("Grant Token");
    case Action::admin:
        return admin ? QStringLiteral("Make Standard") : QStringLiteral("Make Admin");
    case Action::remove:
        return QStringLiteral("Delete User");
    }
    return {};
}

// Asks for a second click where something is taken away: deletion, removing a token, dropping
// admin rights. Granting a token to someone without one takes a single click. Without an account
// only deletion qualifies.
bool UsersPage::isTwoClick(Action action, const std::optional<LocalUser>& user) {
    return action == Action::remove || (action == Action::token && user && user->hasToken) ||
           (action == Action::admin && user && user->isAdmin);
}

// Both reveals start from the empty state and carry a test for the values that count, a chosen
// action and a non-empty result. Their names must match those given to RevealOnPage::mark for the
// form and the output box.
UsersPage::UsersPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_state(std::make_shared<UsersActions>(context.runner())),
      m_actionReveal(context.reveal, QStringLiteral("users.form"), std::nullopt,
                     [](const std::optional<Action>& a) { return a.has_value(); }),
      m_outputReveal(context.reveal, QStringLiteral("users.result"), QString(),
                     [](const QString& text) { return !text.isEmpty(); }) {
    auto* list = new Card(QStringLiteral("Local users"));
    list->setObjectName(QStringLiteral("users.list"));
    auto* header = new QHBoxLayout;
    header->addWidget(
        new ToneLabel(QStringLiteral("Click a user to manage it."), Tokens::help(), ToneLabel::secondary()));
    m_loading = spinner(QStringLiteral("users.loading"));
    header->addWidget(m_loading);
    header->addStretch(1);
    auto* add = glassButton(QStringLiteral("Add User…"),
                            QStringLiteral("Opens a form to create a new local account."));
    add->setObjectName(QStringLiteral("users.add"));
    // Adding concerns no existing account, so the selection is dropped before the action is set.
    // Clearing the result and the fields keeps an earlier action's message and typed passwords out
    // of the new form.
    connect(add, &QPushButton::clicked, this, [this] {
        m_state->setSelected(std::nullopt);
        m_state->setAction(Action::add);
        m_state->setOutput(QString());
        m_state->clearFields();
    });
    auto* refreshButton = glassButton(QStringLiteral("Refresh"),
                                      QStringLiteral("Re-reads the local accounts and their badges."));
    refreshButton->setObjectName(QStringLiteral("users.refresh"));
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    header->addSpacing(8);
    header->addWidget(add);
    header->addSpacing(8);
    header->addWidget(refreshButton);
    list->addContent(header);
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    list->addContent(rowsHost);
    // A read that ends at once (no dscl here) or finds no one would otherwise show nothing.
    m_loadNote = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_loadNote->setObjectName(QStringLiteral("users.loadNote"));
    m_loadNote->setWordWrap(true);
    // Stays hidden until a read has been seen; sync decides from then on.
    m_loadNote->setVisible(false);
    list->addContent(m_loadNote);
    addContent(list);

    // An empty host keeps the form's place between the list and the result, so a form built later
    // lands there and not at the end of the page.
    auto* formHost = new QWidget;
    m_formSlot = new QVBoxLayout(formHost);
    m_formSlot->setContentsMargins(0, 0, 0, 0);
    addContent(formHost);

    m_output = new OutputBox(context, {QString(), outputFileName(), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Result"), false});
    m_output->setObjectName(QStringLiteral("users.result"));
    RevealOnPage::mark(m_output, QStringLiteral("users.result"));
    addContent(m_output);
    contentLayout()->addStretch(1);

    // The order matters: connect first so that no change is missed, then sync once so that the
    // widgets show the starting state, and read the accounts last.
    connect(m_state.get(), &UsersActions::changed, this, [this] { sync(); });
    sync();
    refresh();
}

UsersPage::~UsersPage() = default;

void UsersPage::refresh() {
    PageTask::run(m_state, &UsersActions::refresh);
}

// Keeps the selected account, since the action applies to it, but drops the last result and
// whatever was typed. The password field is shared between actions, so a new password typed for a
// reset would otherwise turn up as the current password in the token form.
void UsersPage::choose(Action action) {
    m_state->setAction(action);
    m_state->setOutput(QString());
    m_state->clearFields();
}

void UsersPage::runAction() {
    // Does nothing when no form is open, as there is then no action to run.
    if (!m_state->action())
        return;
    // Copied out of the state so that the task gets the action chosen at the click, even if the
    // state changes while it runs.
    const Action action = *m_state->action();
    PageTask::run(m_state, &UsersActions::run, action);
}

// The one path from state to widgets. It may run often, and also in the middle of typing, so each
// part must be harmless to repeat when nothing has changed.
void UsersPage::sync() {
    const UsersActions& s = *m_state;
    m_loading->setVisible(s.loading());
    // Once set, this stays set. Before the first read an empty list only means that nothing has
    // been asked yet, so the note must not claim that there are no accounts.
    m_loadedOnce = m_loadedOnce || s.loading();
    const bool none = s.users().isEmpty();
    // Loading wins over an error, and an error over "none found". The text is set each time but is
    // visible only while the list is empty, so a refresh with rows on screen shows just the
    // spinner.
    m_loadNote->setText(s.loading() ? QStringLiteral("Reading the local accounts…")
                        : s.unreadable()
                            ? QStringLiteral("Couldn't read the local accounts: ") + *s.unreadable()
                            : QStringLiteral("No local user accounts found."));
    m_loadNote->setVisible(m_loadedOnce && none);
    rebuildList();
    rebuildForm();
    m_output->setFileName(outputFileName());
    m_output->setText(s.output());
    m_output->setVisible(!s.output().isEmpty());
    // Disabling the page also disables its children, so during a run no row, field or button,
    // Cancel included, can change the state.
    setEnabled(!s.busy());
    // Comes last, once the form has been built and the result box made visible, so that there is
    // something on the page to reveal.
    m_actionReveal.update(s.action());
    m_outputReveal.update(s.output());
}

// Rebuilds the rows only when the signed-in user, the selection or a shown account property
// differs. Otherwise the widgets stay as they are, for instance while the user types in the form.
void UsersPage::rebuildList() {
    const UsersActions& s = *m_state;
    // A line break stands for no selection, which keeps that case apart from a selected name, even
    // an empty one. With ann signed in and bob selected, the key starts "ann", line break, "bob",
    // followed by a line for each account.
    QString shown = s.signedInUser() + QLatin1Char('\n') + s.selected().value_or(QStringLiteral("\n"));
    for (const LocalUser& u : s.users())
        shown += QLatin1Char('\n') + userKey(u);
    if (shown == m_listShown)
        return;
    // Stored before the rebuild, so another sync with the same state returns early.
    m_listShown = shown;
    LayoutItems::clear(m_rows);
    for (const LocalUser& u : s.users()) {
        // An empty selection equals no name, so without one no row is marked.
        const bool selected = s.selected() == u.name;
        // Copied because the click handler outlives this loop, and the account that u refers to
        // belongs to a list that a refresh may replace.
        const QString name = u.name;
        // A click on the row already selected is ignored, as it would otherwise close the open
        // form and throw away its input. Another row closes the form, because its fields were
        // meant for the previous account.
        auto* row = new UserRow(u, u.name == s.signedInUser(), selected, [this, name] {
            if (m_state->selected() == name)
                return;
            m_state->setSelected(name);
            m_state->setAction(std::nullopt);
            m_state->clearFields();
        });
        if (selected)
            row->setActionBar(actionBar(u));
        m_rows->addWidget(row);
    }
}

// The labels name the opposite of the account's present state, so an admin gets "Make Standard…".
// They stay right after a change because the flags are part of the list key, which causes new rows
// and a new bar.
QWidget* UsersPage::actionBar(const LocalUser& user) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("users.actionBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto add = [&](const QString& text, const QString& tip, Action action) {
        auto* b = glassButton(text, tip, LookButton::Style::bordered, LookButton::Size::small);
        // The action is captured by value, since the click comes long after this function has
        // returned.
        connect(b, &QPushButton::clicked, this, [this, action] { choose(action); });
        layout->addWidget(b);
    };
    add(QStringLiteral("Reset Password…"),
        QStringLiteral("Opens a form to set a new login password for this user."), Action::reset);
    add(user.hasToken ? QStringLiteral("Remove Secure Token…") : QStringLiteral("Grant Secure Token…"),
        QStringLiteral(
            "Opens a form to grant or remove this user's Secure Token, which lets them unlock FileVault."),
        Action::token);
    add(user.isAdmin ? QStringLiteral("Make Standard…") : QStringLiteral("Make Admin…"),
        QStringLiteral("Opens a confirmation to change this account between admin and standard."),
        Action::admin);
    // The signed-in account gets no Delete button, so the page offers no way to delete the account
    // in use.
    if (user.name != m_state->signedInUser())
        add(QStringLiteral("Delete…"), QStringLiteral("Opens a confirmation to delete this account."),
            Action::remove);
    layout->addStretch(1);
    return bar;
}

// The key holds the action's number, the account and the names of the possible approvers. Adding a
// user with ann and bob as approvers gives the number followed by "|-|ann|bob". Typed text is left
// out on purpose: with it, each keystroke would replace the field being typed in.
void UsersPage::rebuildForm() {
    UsersActions& s = *m_state;
    // Stays empty without an action, so closing a form counts as a change and removes it.
    QString shown;
    if (s.action()) {
        shown = QString::number(int(*s.action())) + QLatin1Char('|') + userKey(s.current());
        for (const LocalUser& u : s.tokenAdmins())
            shown += QLatin1Char('|') + u.name;
    }
    // The same key with an open form means only its values may have moved, so the widgets stay and
    // the focus and cursor with them.
    if (shown == m_formShown) {
        if (m_form)
            syncOpenForm();
        return;
    }
    m_formShown = shown;
    // These lists point at widgets inside the form, so they are emptied before the form is
    // discarded; otherwise syncOpenForm could later follow pointers to deleted fields.
    m_boundFields.clear();
    m_boundChecks.clear();
    if (m_form) {
        LayoutItems::discard(m_form);
        m_form = nullptr;
    }
    if (!s.action())
        return;
    // Runs after the old form is gone, so the slot never holds two forms, and names looked up
    // within m_form are found in the current one.
    buildForm(*s.action(), s.current());
}

// Same form: only bring the fields in line with what the actions cleared.
void UsersPage::syncOpenForm() {
    const UsersActions& s = *m_state;
    // Each entry pairs a widget with a getter and a setter of the state. The comparison matters
    // because setText moves the cursor to the end: for text the user has just typed both sides are
    // equal, and the cursor stays put. Only a value changed elsewhere, such as a cleared password,
    // is written.
    for (const auto& [edit, bound] : m_boundFields)
        if (edit->text() != (s.*bound.first)())
            edit->setText((s.*bound.first)());
    for (const auto& [box, bound] : m_boundChecks)
        if (box->isChecked() != (s.*bound.first)()) {
            // Unlike textEdited on the text fields, toggled also fires for changes made by code,
            // so it is blocked here to keep the value from being written back to the state.
            const QSignalBlocker blocker(box);
            box->setChecked((s.*bound.first)());
        }
    // Found by object name, as the form keeps no member for it. If the approver in the state isn't
    // in the list, findData gives -1 and the box shows no choice.
    if (auto* approver = m_form->findChild<QComboBox*>(QStringLiteral("users.approver"))) {
        const QSignalBlocker blocker(approver);
        approver->setCurrentIndex(approver->findData(s.adminUser()));
    }
    if (auto* busy = m_form->findChild<QWidget*>(QStringLiteral("users.busy")))
        busy->setVisible(s.busy());
}

// The order of the calls is the order from top to bottom. m_form must be set first, because
// addCommandDisclosure adds straight to it, and the card enters the slot once it is complete.
void UsersPage::buildForm(Action action, const std::optional<LocalUser>& user) {
    m_form = new Card(title(action, user));
    m_form->setObjectName(QStringLiteral("users.form"));
    RevealOnPage::mark(m_form, QStringLiteral("users.form"));
    auto* text = new ToneLabel(explanation(action, user), Tokens::field(), ToneLabel::secondary());
    text->setObjectName(QStringLiteral("users.explanation"));
    text->setWordWrap(true);
    m_form->addContent(text);
    m_form->addContent(formFields(action, user));
    addCommandDisclosure(action, user);
    m_form->addContent(formButtons(action, user));
    m_formSlot->addWidget(m_form);
}

// Binds one text field to the state in both directions: it starts with the getter's value, typing
// calls the setter, and syncOpenForm writes back later changes. The row is taken by reference and
// moved on by one, so consecutive calls stack up. An empty id leaves the field unnamed.
void UsersPage::addFormField(QGridLayout* grid, int& row, const QString& labelText, TextField bound,
                             bool secure, const QString& placeholder, const QString& id) {
    addFormLabel(grid, row, labelText);
    auto* edit = new QLineEdit((m_state.get()->*bound.first)());
    if (!id.isEmpty())
        edit->setObjectName(id);
    if (secure)
        edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(placeholder);
    m_boundFields.append({edit, bound});
    // textEdited fires only for the user's own edits, not for setText, so syncOpenForm can update
    // the field without calling the setter again.
    connect(edit, &QLineEdit::textEdited, this,
            [this, setter = bound.second](const QString& t) { (m_state.get()->*setter)(t); });
    grid->addWidget(edit, row++, 1);
}

// The checkbox carries its own text, so it sits in the field column and column 0 stays empty on
// that row.
void UsersPage::addFormCheck(QGridLayout* grid, int& row, const QString& labelText, FlagField bound,
                             const QString& id) {
    auto* box = new QCheckBox(labelText);
    box->setObjectName(id);
    // Set before the connection is made, so the starting value doesn't call the setter.
    box->setChecked((m_state.get()->*bound.first)());
    m_boundChecks.append({box, bound});
    connect(box, &QCheckBox::toggled, this,
            [this, setter = bound.second](bool on) { (m_state.get()->*setter)(on); });
    grid->addWidget(box, row++, 1);
}

// The action's own fields, then the approver and their password.
QWidget* UsersPage::formFields(Action action, const std::optional<LocalUser>& user) {
    const UsersActions& s = *m_state;
    auto* gridHost = new QWidget;
    gridHost->setMaximumWidth(460);
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int row = 0;
    // Changing admin rights needs no input of its own; its form holds only the approval part
    // below.
    switch (action) {
    case Action::add:
        addFormField(grid, row, QStringLiteral("Full name"),
                     TextField{&UsersActions::newFull, &UsersActions::setNewFull}, false,
                     QStringLiteral("Jane Smith"), QStringLiteral("users.add.fullName"));
        addFormField(grid, row, QStringLiteral("Short name"),
                     TextField{&UsersActions::newShort, &UsersActions::setNewShort}, false,
                     QStringLiteral("jsmith"), QStringLiteral("users.add.shortName"));
        addFormField(grid, row, QStringLiteral("Password"),
                     TextField{&UsersActions::password, &UsersActions::setPassword}, true, QString(),
                     QStringLiteral("users.add.password"));
        addFormField(grid, row, QStringLiteral("Confirm"),
                     TextField{&UsersActions::passwordAgain, &UsersActions::setPasswordAgain}, true,
                     QString(), QStringLiteral("users.add.confirm"));
        addFormCheck(grid, row, QStringLiteral("Administrator"),
                     FlagField{&UsersActions::newIsAdmin, &UsersActions::setNewIsAdmin},
                     QStringLiteral("users.add.admin"));
        break;
    case Action::reset:
        addFormField(grid, row, QStringLiteral("New password"),
                     TextField{&UsersActions::password, &UsersActions::setPassword}, true, QString(),
                     QStringLiteral("users.reset.password"));
        addFormField(grid, row, QStringLiteral("Confirm"),
                     TextField{&UsersActions::passwordAgain, &UsersActions::setPasswordAgain}, true,
                     QString(), QStringLiteral("users.reset.confirm"));
        break;
    case Action::token:
        // This is the account's own current password, kept in the same state field that adding and
        // resetting use for a new one.
        addFormField(grid, row, (user ? user->name : QString()) + QStringLiteral("'s password"),
                     TextField{&UsersActions::password, &UsersActions::setPassword}, true,
                     QStringLiteral("Their current login password"), QStringLiteral("users.token.password"));
        break;
    case Action::admin:
        break;
    case Action::remove:
        addFormCheck(grid, row, QStringLiteral("Keep the home folder in /Users/Deleted Users"),
                     FlagField{&UsersActions::keepHome, &UsersActions::setKeepHome},
                     QStringLiteral("users.delete.keepHome"));
        break;
    }
    // Every change is approved by a Secure Token admin, admin rights and deletion included.
    auto* divider = new Divider;
    // Spans both columns, to set the approval apart from the action's own fields.
    grid->addWidget(divider, row++, 0, 1, 2);
    addFormLabel(grid, row, QStringLiteral("Approved by"));
    auto* approver = new QComboBox;
    approver->setObjectName(QStringLiteral("users.approver"));
    approver->setMaximumWidth(220);
    for (const LocalUser& u : s.tokenAdmins())
        approver->addItem(u.name, u.name);
    // Items carry the name as data, which is what is looked up here and stored on a choice. An
    // approver who is no longer listed leaves the box without a choice.
    approver->setCurrentIndex(approver->findData(s.adminUser()));
    // activated fires only when the user picks an entry, so setting the index from code doesn't
    // change the approver in the state.
    connect(approver, &QComboBox::activated, this,
            [this, approver](int index) { m_state->setAdminUser(approver->itemData(index).toString()); });
    grid->addWidget(approver, row++, 1, Qt::AlignLeft);
    addFormField(grid, row, QStringLiteral("Their password"),
                 TextField{&UsersActions::adminPassword, &UsersActions::setAdminPassword}, true, QString(),
                 QStringLiteral("users.adminPassword"));
    return gridHost;
}

// "Show command" and the command it opens, read again each time it opens.
void UsersPage::addCommandDisclosure(Action action, const std::optional<LocalUser>& user) {
    auto* disclosure =
        new LookButton(QStringLiteral("Show command"), LookButton::Style::plain, LookButton::Size::small);
    disclosure->setObjectName(QStringLiteral("users.showCommand"));
    disclosure->setFont(Tokens::help());
    // Checkable, so one button both opens and closes the command, and toggled reports which of the
    // two happened.
    disclosure->setCheckable(true);
    auto* command = new ToneLabel(m_state->command(action, user), Tokens::mono(), ToneLabel::secondary());
    command->setObjectName(QStringLiteral("users.command"));
    // Shown literally and selectable, so the command can be copied as it stands, with no character
    // taken for markup.
    command->setTextFormat(Qt::PlainText);
    command->setWordWrap(true);
    command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    command->setVisible(false);
    // Asks the state for the current account and does not capture the one passed in, so the text
    // matches the state at the moment of the click. The action can be captured, because a
    // different action builds a new form. The text is set before the label appears, so an outdated
    // command doesn't flash up.
    connect(disclosure, &QPushButton::toggled, this, [this, command, action](bool open) {
        command->setText(m_state->command(action, m_state->current()));
        command->setVisible(open);
    });
    m_form->addContent(disclosure);
    m_form->addContent(command);
}

// Cancel, the action's button (two clicks where the change is hard to undo) and the busy bar.
QHBoxLayout* UsersPage::formButtons(Action action, const std::optional<LocalUser>& user) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* cancel = glassButton(QStringLiteral("Cancel"), QString());
    cancel->setObjectName(QStringLiteral("users.cancel"));
    // Only the action and the fields are cleared. The account stays selected, so its action bar
    // remains and another action can be picked at once.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state->setAction(std::nullopt);
        m_state->clearFields();
    });
    buttons->addWidget(cancel);
    // Both branches end in runAction, which reads the action from the state; they differ only in
    // the number of clicks and in the look. The two object names differ as well, so code that
    // looks for the button has to know which kind it is.
    if (isTwoClick(action, user)) {
        auto* confirm =
            new ConfirmButton(primaryLabel(action, user), Tokens::error(), [this] { runAction(); });
        confirm->setObjectName(QStringLiteral("users.confirm"));
        buttons->addWidget(confirm);
    } else {
        auto* primary = new LookButton(primaryLabel(action, user), LookButton::Style::bordered);
        primary->setTint(Tokens::accent(Tokens::isDark()));
        primary->setObjectName(QStringLiteral("users.primary"));
        connect(primary, &QPushButton::clicked, this, [this] { runAction(); });
        buttons->addWidget(primary);
    }
    QProgressBar* busy = spinner(QStringLiteral("users.busy"));
    // Set here for a form built while something is already running; from then on syncOpenForm
    // finds the bar by its name and updates it.
    busy->setVisible(m_state->busy());
    buttons->addWidget(busy);
    buttons->addStretch(1);
    return buttons;
}
