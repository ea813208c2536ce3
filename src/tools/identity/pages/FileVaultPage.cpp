/*
 * Shows FileVault's state and runs its actions, with FileVaultOperations holding the state and the
 * page only displaying it. Clicks and edits go to the operations, whose changed signal calls sync,
 * and sync writes the current state back into the widgets. The widgets must therefore exist before
 * the first sync. Work that takes time is started through PageTask.
 */
#include "tools/identity/pages/FileVaultPage.h"

#include "toolkit/ActionList.h"
#include "tools/identity/FileVaultOperations.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/GlassButton.h"
#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"
#include "toolkit/SecretClipboard.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

const QString FileVaultPage::kickstartPath =
    QStringLiteral("/System/Library/CoreServices/RemoteManagement/ARDAgent.app/Contents/Resources/kickstart");

namespace {

// The name carries the current day. sync asks for it again, so a page left open past midnight gets
// the new day at the next change.
QString outputFileName() {
    return QStringLiteral("FileVault-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

} // namespace

// A name wins whatever the type is. Without one, a type containing "OpenDirectory" is an account
// that has no local record, and every other type is labelled as the recovery key.
QString FileVaultPage::userLabel(const std::optional<QString>& name, const QString& type) {
    if (name)
        return *name;
    return type.contains(QLatin1String("OpenDirectory")) ? QStringLiteral("(not a local account)")
                                                         : QStringLiteral("Personal recovery key");
}

// Works on a copy because QString::remove changes the string in place. A type without the prefix
// comes back unchanged.
QString FileVaultPage::shownType(const QString& type) {
    QString shown = type;
    return shown.remove(QStringLiteral("APFSCryptoUserType"));
}

// The operations sit in a shared pointer, which is what PageTask::run is handed. Each reveal
// starts from an empty value and has its own test for something to show: a key that is set, or a
// text that is not empty.
FileVaultPage::FileVaultPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent),
      m_ops(std::make_shared<FileVaultOperations>(kickstartPath, context.runner())),
      m_keyReveal(context.reveal, QStringLiteral("filevault.newKey"), std::nullopt,
                  [](const std::optional<QString>& key) { return key.has_value(); }),
      m_outputReveal(context.reveal, QStringLiteral("filevault.result"), QString(),
                     [](const QString& text) { return !text.isEmpty(); }) {
    addContent(statusCard());
    addContent(credentialsCard());
    // Must follow credentialsCard, which creates the four fields connected here.
    bindCredentials();
    addContent(actionsCard());
    addContent(newKeyCard());
    // The last action's text.
    m_output = new OutputBox(context, {QString(), outputFileName(), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Result"), false});
    m_output->setObjectName(QStringLiteral("filevault.result"));
    RevealOnPage::mark(m_output, QStringLiteral("filevault.result"));
    addContent(m_output);
    contentLayout()->addStretch(1);

    // With the page as context, the connection ends when the page is destroyed, so the captured
    // pointer is not used after that.
    connect(m_ops.get(), &FileVaultOperations::changed, this, [this] { sync(); });
    // Fills the widgets from the starting state before the first read begins; otherwise they would
    // stay blank until the first changed signal.
    sync();
    refresh();
}

FileVaultPage::~FileVaultPage() = default;

// Whether FileVault is on, and who can unlock the disk.
Card* FileVaultPage::statusCard() {
    auto* status = new Card(QStringLiteral("FileVault status"));
    auto* statusRow = new QHBoxLayout;
    m_status = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary());
    m_status->setObjectName(QStringLiteral("filevault.status"));
    // Text from the system is shown character for character; the label's automatic format would
    // render something that looks like markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    statusRow->addWidget(m_status, 1);
    auto* refreshButton = glassButton(QStringLiteral("Refresh"));
    refreshButton->setObjectName(QStringLiteral("filevault.refresh"));
    refreshButton->setToolTip(
        QStringLiteral("Re-reads FileVault status and the list of users who can unlock the disk."));
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    statusRow->addWidget(refreshButton);
    status->addContent(statusRow);
    m_usersView = new QWidget;
    m_usersView->setObjectName(QStringLiteral("filevault.users"));
    // The layout belongs to m_usersView and starts empty; syncUsers fills it and hides the whole
    // view when there are no users.
    m_usersList = new QVBoxLayout(m_usersView);
    m_usersList->setContentsMargins(0, 0, 0, 0);
    m_usersList->setSpacing(4);
    status->addContent(m_usersView);
    return status;
}

// The authorizing user and the target, with their passwords.
Card* FileVaultPage::credentialsCard() {
    auto* credentials = new Card(QStringLiteral("Who is doing this"));
    auto* gridHost = new QWidget;
    gridHost->setMaximumWidth(560);
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    m_authUser = new QComboBox;
    m_authUser->setObjectName(QStringLiteral("filevault.authUser"));
    m_authUser->setMaximumWidth(240);
    m_authPassword = new QLineEdit;
    m_authPassword->setObjectName(QStringLiteral("filevault.authPassword"));
    m_authPassword->setEchoMode(QLineEdit::Password);
    m_authPassword->setMinimumWidth(240);
    m_targetUser = new QComboBox;
    m_targetUser->setObjectName(QStringLiteral("filevault.targetUser"));
    m_targetUser->setMaximumWidth(240);
    m_targetPassword = new QLineEdit;
    m_targetPassword->setObjectName(QStringLiteral("filevault.targetPassword"));
    m_targetPassword->setEchoMode(QLineEdit::Password);
    m_targetPassword->setMinimumWidth(240);
    m_targetPassword->setPlaceholderText(QStringLiteral("Only for enable and resync"));
    const QList<std::pair<QString, QWidget*>> fields{
        {QStringLiteral("Authorizing FileVault user"), m_authUser},
        {QStringLiteral("Their password (or recovery key)"), m_authPassword},
        {QStringLiteral("Target user"), m_targetUser},
        {QStringLiteral("Target's login password"), m_targetPassword}};
    // Entry i becomes grid row i, label in column 0 and field in column 1, so the order of the
    // list is the order on screen.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new ToneLabel(fields[i].first, Tokens::field(), ToneLabel::primary()), i, 0);
        grid->addWidget(fields[i].second, i, 1, Qt::AlignLeft);
    }
    // The second column takes the spare width, which keeps the labels narrow and the fields next
    // to them.
    grid->setColumnStretch(1, 1);
    credentials->addContent(gridHost);
    auto* note = new ToneLabel(
        QStringLiteral(
            "Passwords stay in memory, go to fdesetup over the admin helper's connection, never "
            "through a file, and are cleared when the action finishes. Root comes from the standard "
            "macOS admin prompt."),
        Tokens::help(), ToneLabel::secondary());
    note->setWordWrap(true);
    credentials->addContent(note);
    return credentials;
}

// What is picked or typed goes to the operations at once; sync() brings it back.
void FileVaultPage::bindCredentials() {
    // activated and textEdited fire only for what the user does. When sync sets an index or a text
    // from code, nothing is sent back to the operations, so the two directions cannot form a loop.
    connect(m_authUser, &QComboBox::activated, this,
            [this](int index) { m_ops->setAuthUser(m_authUser->itemData(index).toString()); });
    // Passes the item's data and not its shown text, so the "Choose…" row never reaches the
    // operations as a user name.
    connect(m_targetUser, &QComboBox::activated, this,
            [this](int index) { m_ops->setTargetUser(m_targetUser->itemData(index).toString()); });
    connect(m_authPassword, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_ops->setAuthPassword(text); });
    connect(m_targetPassword, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_ops->setTargetPassword(text); });
}

// The seven actions, each with the command it runs, and the progress while one runs.
Card* FileVaultPage::actionsCard() {
    auto* actions = new Card(QStringLiteral("Actions"));
    // Makes the button for an action that needs a confirmation. The member pointer is captured by
    // value because the callback runs long after this function has returned.
    auto confirm = [this](const QString& title, QCoro::Task<void> (FileVaultOperations::*action)()) {
        return new ConfirmButton(title, Tokens::error(), [this, action] { start(action); });
    };
    // Makes the button for an action that starts on the first click. Its id is set here, while the
    // confirm buttons get theirs after they are created.
    auto run = [this](const QString& id, QCoro::Task<void> (FileVaultOperations::*action)()) {
        auto* button = glassButton(QStringLiteral("Run"));
        button->setObjectName(id);
        connect(button, &QPushButton::clicked, this, [this, action] { start(action); });
        return button;
    };
    auto* restart = confirm(QStringLiteral("Restart Now"), &FileVaultOperations::authRestart);
    restart->setObjectName(QStringLiteral("filevault.authRestart"));
    auto* remove = confirm(QStringLiteral("Remove"), &FileVaultOperations::removeUser);
    remove->setObjectName(QStringLiteral("filevault.removeUser"));
    auto* resync = confirm(QStringLiteral("Resync"), &FileVaultOperations::resync);
    resync->setObjectName(QStringLiteral("filevault.resync"));
    auto* rotate = confirm(QStringLiteral("Rotate"), &FileVaultOperations::rotateKey);
    rotate->setObjectName(QStringLiteral("filevault.rotateKey"));
    // Calls the operation directly and not through start, so no page task is created for it.
    auto* disable = new ConfirmButton(QStringLiteral("Open Terminal"), Tokens::error(),
                                      [this] { m_ops->openDisableInTerminal(); });
    disable->setObjectName(QStringLiteral("filevault.disable"));
    // Each entry gives a symbol, a title, an explanation, the command as text, and the button. The
    // command text is for display only; what runs is the operation bound to the button, so the two
    // have to be kept in step by hand.
    m_rows = new ActionList({
        {QStringLiteral("restart.circle"), QStringLiteral("FileVault Authenticated Restart"),
         QStringLiteral("Restarts the Mac and unlocks the FileVault preboot screen for you."),
         QStringLiteral("fdesetup authrestart -inputplist"), restart},
        {QStringLiteral("person.badge.plus"), QStringLiteral("Enable FileVault User"),
         QStringLiteral("Lets the target user unlock the disk. Needs the target's current login password."),
         QStringLiteral("fdesetup add -inputplist"),
         run(QStringLiteral("filevault.enableUser"), &FileVaultOperations::addUser)},
        {QStringLiteral("person.badge.minus"), QStringLiteral("Disable FileVault User"),
         QStringLiteral("Removes the target user's ability to unlock the disk. They keep their account."),
         QStringLiteral("fdesetup remove -user <target>"), remove},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Disable & Enable FileVault User"),
         QStringLiteral(
             "Removes then re-adds the target. Use it when their FileVault password fell out of sync "
             "with their login password."),
         QStringLiteral("fdesetup remove -user <target>; fdesetup add -inputplist"), resync},
        {QStringLiteral("key.horizontal"), QStringLiteral("Rotate Personal Recovery Key"),
         QStringLiteral("Creates a new key and shows it once. The old key stops working."),
         QStringLiteral("fdesetup changerecovery -personal -inputplist -outputplist"), rotate},
        {QStringLiteral("lock.open"), QStringLiteral("Disable FileVault"),
         QStringLiteral(
             "Turns FileVault off for the whole Mac. Opens Terminal so you can enter credentials there."),
         QStringLiteral("fdesetup disable"), disable},
        {QStringLiteral("display"), QStringLiteral("Enable Remote Management"),
         QStringLiteral("Turns on the Remote Management agent for all users. macOS 12.1 and later still need "
                        "Screen Sharing turned on in Settings or by MDM."),
         QStringLiteral(
             "kickstart -activate -configure -allowAccessFor -allUsers -privs -all -restart -agent -menu"),
         run(QStringLiteral("filevault.remoteManagement"), &FileVaultOperations::enableRemoteManagement)},
    });
    actions->addContent(m_rows);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("filevault.progress"));
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage, as the length of
    // an action is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(120, 6);
    actions->body()->addWidget(m_progress, 0, Qt::AlignHCenter);
    return actions;
}

// The new personal recovery key, shown once with Copy and Dismiss.
Card* FileVaultPage::newKeyCard() {
    m_keyCard = new Card(QStringLiteral("New personal recovery key"));
    m_keyCard->setObjectName(QStringLiteral("filevault.newKey"));
    RevealOnPage::mark(m_keyCard, QStringLiteral("filevault.newKey"));
    m_key = new ToneLabel(QString(), Tokens::monospaced(18, QFont::DemiBold), ToneLabel::primary());
    m_key->setObjectName(QStringLiteral("filevault.key"));
    m_key->setTextFormat(Qt::PlainText);
    // Lets the key be selected and copied by hand as well as with the Copy button.
    m_key->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_keyCard->addContent(m_key);
    m_keyCard->addContent(new ToneLabel(QStringLiteral("Shown once. Escrow it now; it isn't saved anywhere."),
                                        Tokens::help(), ToneLabel::secondary()));
    auto* keyButtons = new QHBoxLayout;
    auto* copy = glassButton(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("filevault.copyKey"));
    connect(copy, &QPushButton::clicked, this, [this] {
        // The key is read at the moment of the click, and it may be gone by then; reading an empty
        // optional would be undefined.
        if (!m_ops->recoveryKey())
            return;
        SecretClipboard::copy(*m_ops->recoveryKey());
    });
    auto* dismiss = glassButton(QStringLiteral("Dismiss"));
    dismiss->setObjectName(QStringLiteral("filevault.dismissKey"));
    dismiss->setToolTip(
        QStringLiteral("Hides the recovery key. It isn't saved anywhere, so escrow it first."));
    // Clears the key in the operations and leaves the card alone; sync hides the card once there
    // is no key.
    connect(dismiss, &QPushButton::clicked, this, [this] { m_ops->setRecoveryKey(std::nullopt); });
    keyButtons->addWidget(copy);
    keyButtons->addWidget(dismiss);
    keyButtons->addStretch(1);
    m_keyCard->addContent(keyButtons);
    return m_keyCard;
}

void FileVaultPage::refresh() {
    PageTask::run(m_ops, &FileVaultOperations::refresh);
}

// The way in for every action button except the Terminal one. The member pointer picks the
// operation, so a new action needs only a method of the same shape and a row in actionsCard.
void FileVaultPage::start(QCoro::Task<void> (FileVaultOperations::*action)()) {
    PageTask::run(m_ops, action);
}

// Redraws the whole page from the operations after each change, whatever it was. It can run many
// times during one action, so it must give the same result when repeated and must not write to the
// operations.
void FileVaultPage::sync() {
    const FileVaultOperations& ops = *m_ops;
    // An empty status line means there is nothing to show yet, so the label says that the read is
    // under way.
    m_status->setText(ops.statusLine().isEmpty() ? QStringLiteral("Reading…") : ops.statusLine());
    syncUsers();
    syncPickers();
    // Only the operations clear a typed password; what the user types is already there.
    if (m_authPassword->text() != ops.authPassword())
        m_authPassword->setText(ops.authPassword());
    if (m_targetPassword->text() != ops.targetPassword())
        m_targetPassword->setText(ops.targetPassword());
    // Disabling the list disables the buttons inside it, so a second action cannot be started from
    // here while one runs.
    m_rows->setEnabled(!ops.busy());
    m_progress->setVisible(ops.busy());
    m_keyCard->setVisible(ops.recoveryKey().has_value());
    // Without a key the label is emptied as well, so the old key does not linger in the hidden
    // card.
    m_key->setText(ops.recoveryKey().value_or(QString()));
    m_output->setFileName(outputFileName());
    m_output->setText(ops.output());
    // The reveals are told last, when the card and the output box already show the new values.
    m_keyReveal.update(ops.recoveryKey());
    m_outputReveal.update(ops.output());
}

// Rebuilds the rows only when the users differ from those last drawn, since sync also runs for
// changes that have nothing to do with them.
void FileVaultPage::syncUsers() {
    QStringList shown;
    // Packs what a row depends on into one string per user: UUID, type, name, and 1 or 0 for
    // ownership. The line breaks keep the fields apart, so type "ab" with name "c" differs from
    // type "a" with name "bc". A new detail in the row has to be added here too, or a change to it
    // would not be drawn.
    for (const CryptoUser& user : m_ops->users())
        shown << user.uuid + QLatin1Char('\n') + user.type + QLatin1Char('\n') +
                     user.name.value_or(QString()) + QLatin1Char('\n') +
                     (user.isOwner ? QLatin1Char('1') : QLatin1Char('0'));
    if (shown == m_shownUsers)
        return;
    m_shownUsers = shown;
    // The old rows must go first; new ones would otherwise be added below them.
    LayoutItems::destroy(m_usersList);
    for (const CryptoUser& user : m_ops->users()) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("filevault.user"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new ToneLabel(userLabel(user.name, user.type), Tokens::field(), ToneLabel::primary());
        label->setObjectName(QStringLiteral("filevault.userLabel"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        layout->addStretch(1);
        if (user.isOwner) {
            auto* badge = new KindBadge(QStringLiteral("Volume owner"), Tokens::success());
            badge->setObjectName(QStringLiteral("filevault.ownerBadge"));
            layout->addWidget(badge);
        }
        auto* type = new ToneLabel(shownType(user.type), Tokens::help(), ToneLabel::secondary());
        type->setObjectName(QStringLiteral("filevault.userType"));
        type->setTextFormat(Qt::PlainText);
        layout->addWidget(type);
        m_usersList->addWidget(row);
    }
    m_usersView->setVisible(!m_ops->users().isEmpty());
}

// Refills both pickers on each sync and then selects again what the operations hold, so the choice
// survives the refill as long as the user is still listed.
void FileVaultPage::syncPickers() {
    const FileVaultOperations& ops = *m_ops;
    QStringList authNames;
    // The name is read without a test, so loginUsers must return only entries that have one.
    for (const CryptoUser& user : ops.loginUsers())
        authNames << *user.name;
    QStringList targetNames;
    // Leaves out entries without a name, such as a recovery key, and service accounts, whose names
    // begin with an underscore.
    for (const CryptoUser& user : ops.users())
        if (user.name && !user.name->startsWith(QLatin1Char('_')))
            targetNames << *user.name;

    // Clearing and filling a combo box moves its current index and signals each move. The blocker
    // silences that until the function returns.
    const QSignalBlocker blockAuth(m_authUser);
    m_authUser->clear();
    for (const QString& name : authNames)
        m_authUser->addItem(name, name);
    // Adding the first item to an empty box selects it. findData gives -1 for a user who is not
    // listed, and setting -1 clears that selection, so the picker never shows a user the
    // operations do not hold.
    m_authUser->setCurrentIndex(m_authUser->findData(ops.authUser()));

    const QSignalBlocker blockTarget(m_targetUser);
    m_targetUser->clear();
    m_targetUser->addItem(QStringLiteral("Choose…"), QString());
    for (const QString& name : targetNames)
        m_targetUser->addItem(name, name);
    // Here a missing user falls back to "Choose…" at index 0, since max(0, -1) is 0. The second
    // name in targetNames sits at index 2, one further than its place among the names would
    // suggest.
    m_targetUser->setCurrentIndex(std::max(0, m_targetUser->findData(ops.targetUser())));
}
