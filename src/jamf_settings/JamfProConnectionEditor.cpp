/*
 * Builds a form over one connection record, m_connection, and keeps what the user types apart from
 * what the store holds. Edits, button clicks and answers from the keychain change a handful of
 * members, and refresh() then derives the visible state from them and emits stateChanged. The
 * look-up, save and test are coroutines that wait on the store, its vault or the server, so the
 * widget may be destroyed before they resume. For that reason they hold a QPointer to the editor
 * and check it before touching a member again. The constructor creates the widgets first, then
 * connects them, and only then runs the first refresh and the keychain look-up.
 */
#include "jamf_settings/JamfProConnectionEditor.h"

#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/TextTrim.h"
#include "model/UserFacingError.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/JamfProTokenCheck.h"
#include "services/KeychainStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The stored secret's mask: 24 bullets on the control background with a field border.
class SecretMask : public QWidget {
public:
    explicit SecretMask(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("jamf.secretMask"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(Tokens::field());
    }
    QSize sizeHint() const override {
        // The extra 14 and 8 pixels are the text insets of paintEvent(), 7 on the left and right
        // and 4 above and below. Change both places together, or the bullets no longer fit the
        // hinted size.
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 14, fm.height() + 8};
    }
    // The count is fixed and has no link to the real secret, so the mask does not give away its
    // length.
    static QString text() { return QString(24, QChar(0x2022)); }

protected:
    void paintEvent(QPaintEvent*) override {
        const bool dark = Tokens::isDark(palette());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moves the outline half a pixel inwards, so that a 1 pixel pen is centred on whole pixels
        // and stays inside the widget. At a width of 100 the border runs from 0.5 to 99.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::fieldBorder(dark), 1));
        p.setBrush(Tokens::cardBackground(dark));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Tokens::secondaryText(dark));
        p.drawText(rect().adjusted(7, 4, -7, -4), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // The colours are read from the palette at each paint, so a switch between light and dark
    // needs a repaint and nothing else.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            update();
    }
};

// Stacks a title over a control. The layout makes box the parent of the control, so whoever owns
// the returned box owns the control too, whatever parent it was created with.
QWidget* field(const QString& title, QWidget* control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new Eyebrow(title, box));
    layout->addWidget(control);
    return box;
}

QLineEdit* lineEdit(const QString& objectName, const QString& placeholder, const QFont& font,
                    QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->setFont(font);
    // No completion or correction: these are identifiers and secrets.
    edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    return edit;
}

// Returns the box that goes into a layout or stack, and hands the label inside it back through
// text, so the caller can set or change the wording later. The symbol ignores the dark flag and
// keeps the one colour given, the same as the label.
QWidget* labelWithSymbol(const QString& objectName, const QString& symbol, const QColor& color, QLabel*& text,
                         QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new SymbolView(
                          symbol, 12, [color](bool) { return color; }, box),
                      0, Qt::AlignVCenter);
    auto* label = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(color), box);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    text = label;
    return box;
}

} // namespace

JamfProConnectionEditor::JamfProConnectionEditor(JamfProConnections& store,
                                                 const JamfProConnection& connection, QWidget* parent)
    : QWidget(parent), m_store(store), m_connection(connection) {
    setObjectName(QStringLiteral("jamf.editor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = plainScrollArea(this);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    m_name = lineEdit(QStringLiteral("jamf.name"), QStringLiteral("Customer or tenant name"), Tokens::field(),
                      content);
    m_server = lineEdit(QStringLiteral("jamf.url"), QStringLiteral("https://yourcompany.jamfcloud.com"),
                        Tokens::field(), content);
    m_clientID = lineEdit(QStringLiteral("jamf.clientID"),
                          QStringLiteral("Client ID from API Roles and Clients"), Tokens::mono(), content);
    // The fields are filled before their signals are connected below. Otherwise textChanged would
    // run refresh() while the buttons and status lines it uses are still null.
    m_name->setText(connection.name);
    m_server->setText(connection.serverURL);
    m_clientID->setText(connection.clientID);
    layout->addWidget(field(QStringLiteral("Display name"), m_name, content));
    layout->addWidget(field(QStringLiteral("Server URL"), m_server, content));
    layout->addWidget(field(QStringLiteral("API Client ID"), m_clientID, content));
    // buildSecretField() also creates m_secret, m_reveal and m_replaceCancel, so it has to run
    // before the connections and the first refresh() further down.
    layout->addWidget(field(QStringLiteral("Client secret"), buildSecretField(), content));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(10);
    m_save = new LookButton(QStringLiteral("Save"), LookButton::Style::prominent, LookButton::Size::regular,
                            content);
    m_save->setObjectName(QStringLiteral("jamf.save"));
    m_test = new LookButton(QStringLiteral("Test connection"), LookButton::Style::bordered,
                            LookButton::Size::regular, content);
    m_test->setObjectName(QStringLiteral("jamf.test"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_test);
    buttons->addWidget(buildTestStatus(), 1);
    layout->addLayout(buttons);

    // Why Save stays off for a record "+" made: said where the user looks, not only on hover.
    m_needsServer =
        new ToneLabel(QStringLiteral("Not saved yet. Enter the server URL to save this connection."),
                      Tokens::help(), ToneLabel::secondary(), content);
    m_needsServer->setObjectName(QStringLiteral("jamf.needsServer"));
    m_needsServer->setWordWrap(true);
    layout->addWidget(m_needsServer);
    m_saveLine = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::success()), content);
    m_saveLine->setObjectName(QStringLiteral("jamf.saveMessage"));
    m_saveLine->setWordWrap(true);
    layout->addWidget(m_saveLine);
    layout->addStretch(1);
    scroll->setWidget(content);

    // refresh() takes no argument, so the new text is dropped here; isDirty() and the others read
    // the fields themselves.
    for (QLineEdit* edit : {m_name, m_server, m_clientID})
        connect(edit, &QLineEdit::textChanged, this, &JamfProConnectionEditor::refresh);
    // m_typedSecret mirrors the field and has to be set before refresh(), because canTest() and
    // isDirty() look at the member and not at the field.
    connect(m_secret, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_typedSecret = text;
        refresh();
    });
    // Return in any field acts as the default button "Save".
    for (QLineEdit* edit : {m_name, m_server, m_clientID, m_secret})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (m_save->isEnabled())
                save();
        });
    // The returned task is discarded on purpose: a QCoro task starts at once and runs on to its
    // end without anyone holding it.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_test, &QPushButton::clicked, this, [this] { test(); });
    // Picks up a change to this record made anywhere in the store. If the record is no longer
    // listed, nothing matches and the editor keeps its last copy.
    connect(&m_store, &JamfProConnections::connectionsChanged, this, [this] {
        for (const JamfProConnection& c : m_store.connections())
            if (c.id == m_connection.id)
                setConnection(c);
    });
    connect(&m_store, &JamfProConnections::lateKeychainAnswer, this,
            &JamfProConnectionEditor::lateKeychainAnswer);

    // Puts the widgets in a consistent state before the look-up, which may stay suspended for a
    // while. Until it answers, m_hasSavedSecret is false and the entry field is shown.
    refresh();
    lookUpSavedSecret();
}

JamfProConnectionEditor::~JamfProConnectionEditor() = default;

QWidget* JamfProConnectionEditor::buildSecretField() {
    m_secretModes = new QStackedWidget(this);
    m_secretModes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* entry = new QWidget(m_secretModes);
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(8);
    m_secret =
        lineEdit(QStringLiteral("jamf.secret"), QStringLiteral("Client secret"), Tokens::mono(), entry);
    m_secret->setEchoMode(QLineEdit::Password);
    m_reveal = new QToolButton(entry);
    m_reveal->setObjectName(QStringLiteral("jamf.reveal"));
    m_reveal->setAutoRaise(true);
    m_reveal->setIconSize(QSize(16, 16));
    m_replaceCancel = new LookButton(QStringLiteral("Cancel"), LookButton::Style::bordered,
                                     LookButton::Size::regular, entry);
    m_replaceCancel->setObjectName(QStringLiteral("jamf.replaceCancel"));
    entryRow->addWidget(m_secret, 1);
    entryRow->addWidget(m_reveal);
    entryRow->addWidget(m_replaceCancel);

    auto* stored = new QWidget(m_secretModes);
    auto* storedRow = new QHBoxLayout(stored);
    storedRow->setContentsMargins(0, 0, 0, 0);
    storedRow->setSpacing(8);
    auto* replace = new LookButton(QStringLiteral("Replace…"), LookButton::Style::bordered,
                                   LookButton::Size::regular, stored);
    replace->setObjectName(QStringLiteral("jamf.replace"));
    auto* note = new ToneLabel(QStringLiteral("Stored in the Keychain"), Tokens::help(),
                               ToneLabel::tertiary(), stored);
    note->setObjectName(QStringLiteral("jamf.storedNote"));
    storedRow->addWidget(new SecretMask(stored), 1);
    storedRow->addWidget(replace);
    storedRow->addWidget(note);

    // The order of the two pages is fixed: refresh() selects 0 for typing a secret and 1 for the
    // stored mask.
    m_secretModes->addWidget(entry);
    m_secretModes->addWidget(stored);

    connect(m_reveal, &QToolButton::clicked, this, [this] {
        m_revealSecret = !m_revealSecret;
        refresh();
    });
    // refresh() brings the entry page forward first, so that the focus goes to a field that is
    // showing.
    connect(replace, &QPushButton::clicked, this, [this] {
        m_replacingSecret = true;
        m_revealSecret = false;
        refresh();
        m_secret->setFocus();
    });
    // Goes back to the stored mask and drops what was typed. clear() emits textChanged only when
    // there was text, so the explicit refresh() is what updates the view when the field was
    // already empty.
    connect(m_replaceCancel, &QPushButton::clicked, this, [this] {
        m_replacingSecret = false;
        m_revealSecret = false;
        m_secret->clear();
        refresh();
    });
    return m_secretModes;
}

// Builds one page for each TestState::Kind, in the order idle, testing, connected, failed.
// refresh() selects them by the numbers 0 to 3, so a page added in between shifts the ones after
// it.
QWidget* JamfProConnectionEditor::buildTestStatus() {
    m_testStatus = new QStackedWidget(this);
    m_testStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_testStatus->addWidget(new QWidget(m_testStatus)); // idle: nothing

    auto* spinnerBox = new QWidget(m_testStatus);
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(spinnerBox);
    spinner->setObjectName(QStringLiteral("jamf.testProgress"));
    // An empty range turns the bar into a busy indicator, since a token request has no measurable
    // progress.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    spinnerRow->addWidget(spinner, 0, Qt::AlignVCenter);
    spinnerRow->addStretch(1);
    m_testStatus->addWidget(spinnerBox);

    // The text of this page does not change after this, so the label is kept only in a local; the
    // failure label goes into m_failedText because refresh() rewrites it.
    QLabel* connectedText = nullptr;
    m_testStatus->addWidget(labelWithSymbol(QStringLiteral("jamf.testConnected"),
                                            QStringLiteral("checkmark.circle.fill"), Tokens::success(),
                                            connectedText, m_testStatus));
    connectedText->setText(QStringLiteral("Connected"));
    m_testStatus->addWidget(labelWithSymbol(QStringLiteral("jamf.testFailed"),
                                            QStringLiteral("xmark.circle.fill"), Tokens::error(),
                                            m_failedText, m_testStatus));
    m_failedText->setObjectName(QStringLiteral("jamf.testFailedText"));
    m_failedText->setWordWrap(true);
    // Limits a failure text to two lines of the help font, so a long one cannot stretch the button
    // row. With a line spacing of 15 the limit is 31 pixels.
    m_failedText->setMaximumHeight(2 * QFontMetrics(Tokens::help()).lineSpacing() + 1);
    return m_testStatus;
}

QString JamfProConnectionEditor::missingSecretText() {
    return QStringLiteral("The client secret is missing from the Keychain. Enter it and save.");
}

void JamfProConnectionEditor::setConnection(const JamfProConnection& connection) {
    if (connection.id != m_connection.id)
        return;
    // Only the record to compare with is replaced. If the store now holds the name "Acme" and the
    // field already says "Acme", the name no longer counts as a change; if the field says
    // something else, it still does.
    m_connection = connection;
    refresh();
}

// The server text is compared as typed, without normalizing, which is why save() writes the
// normalized address back into the field. A typed secret counts as a change even if it equals the
// stored one, because the editor has no stored value to compare it with.
bool JamfProConnectionEditor::isDirty() const {
    return m_name->text() != m_connection.name || m_server->text() != m_connection.serverURL ||
           m_clientID->text() != m_connection.clientID || !m_typedSecret.isEmpty();
}

// Asks the store each time instead of keeping a flag, so a new record counts as saved as soon as
// the store lists it.
bool JamfProConnectionEditor::isSaved() const {
    const QList<JamfProConnection>& saved = m_store.connections();
    return std::any_of(saved.begin(), saved.end(),
                       [this](const JamfProConnection& c) { return c.id == m_connection.id; });
}

// Goes by what normalize() makes of the text, so an address that it reduces to nothing counts as
// no server.
bool JamfProConnectionEditor::hasServer() const {
    return !JamfProClient::normalize(m_server->text()).isEmpty();
}

// A record not yet in the store can be saved with its fields untouched, as long as it has a
// server. A stored one needs a change first, and nothing can be saved while another save is
// running.
bool JamfProConnectionEditor::canSave() const {
    return (isDirty() || !isSaved()) && hasServer() && !m_saving;
}

// Testing does not require a saved record or a clean form. It needs some server text, a client ID
// and a secret, either typed now or known to be in the keychain.
bool JamfProConnectionEditor::canTest() const {
    return !trimmedSpacesAndTabs(m_server->text()).isEmpty() && !m_clientID->text().isEmpty() &&
           (!m_typedSecret.isEmpty() || m_hasSavedSecret) && m_testState.kind != TestState::Kind::testing;
}

// Derives the view from the members and changes none of them, so code that alters state calls it
// afterwards. It uses almost all the widgets and must not run before the constructor has made
// them.
void JamfProConnectionEditor::refresh() {
    // With a stored secret the mask is shown until "Replace…" is clicked. Without one the entry
    // field is shown whether or not a replacement was begun.
    const bool storedMode = m_hasSavedSecret && !m_replacingSecret;
    m_secretModes->setCurrentIndex(storedMode ? 1 : 0);
    // The object name follows the echo mode, so a look-up by "jamf.secret" finds the field only
    // while its text is hidden.
    m_secret->setObjectName(m_revealSecret ? QStringLiteral("jamf.secretVisible")
                                           : QStringLiteral("jamf.secret"));
    m_secret->setEchoMode(m_revealSecret ? QLineEdit::Normal : QLineEdit::Password);
    const QString eye = m_revealSecret ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    m_reveal->setIcon(QIcon(Symbols::pixmap(eye, 16, Tokens::secondaryText(Tokens::isDark(palette())), 2.0)));
    m_reveal->setToolTip(m_revealSecret ? QStringLiteral("Hide the secret")
                                        : QStringLiteral("Show the secret while typing"));
    // Cancel makes sense only during a replacement, where there is a stored secret to return to.
    m_replaceCancel->setVisible(m_replacingSecret);

    m_save->setEnabled(canSave());
    // Meant for new records. A stored record whose server field was emptied gets only the tooltip
    // on Save.
    m_needsServer->setVisible(!isSaved() && !hasServer());
    m_save->setToolTip(hasServer() ? QString()
                                   : QStringLiteral("Enter the server URL to save this connection."));
    m_test->setEnabled(canTest());

    switch (m_testState.kind) {
    case TestState::Kind::idle:
        m_testStatus->setCurrentIndex(0);
        break;
    case TestState::Kind::testing:
        m_testStatus->setCurrentIndex(1);
        break;
    case TestState::Kind::connected:
        m_testStatus->setCurrentIndex(2);
        break;
    case TestState::Kind::failed:
        m_failedText->setText(m_testState.message);
        m_testStatus->setCurrentIndex(3);
        break;
    }

    m_saveLine->setVisible(m_saveMessage.has_value());
    // The colour depends on the wording: texts that begin with "Saved" are shown as success and
    // all others as errors. "Saved." turns out in the success colour and missingSecretText() in
    // the error colour, so a new success text has to keep that beginning.
    if (m_saveMessage) {
        m_saveLine->setText(*m_saveMessage);
        m_saveLine->setColor(ToneLabel::fixed(
            m_saveMessage->startsWith(QLatin1String("Saved")) ? Tokens::success() : Tokens::error()));
    }
    emit stateChanged();
}

void JamfProConnectionEditor::setTestState(TestState state) {
    m_testState = std::move(state);
    refresh();
}

// Finds out whether the keychain holds a secret for this record, using the record's id as the
// account. It can finish after the user has already typed or saved something, so it adds to the
// state and does not overwrite it.
QCoro::Task<> JamfProConnectionEditor::lookUpSavedSecret() {
    QPointer<JamfProConnectionEditor> self(this);
    SecretVault& vault = m_store.vault();
    const QString account = m_connection.id;
    bool found = false;
    std::optional<QString> readError;
    try {
        // Only the presence of a value is kept; the secret itself is dropped at once and reaches
        // no widget or member.
        found = (co_await vault.get(account)).has_value();
    } catch (const UserFacingError& error) {
        // The field stays empty, but the user is told why instead of seeing no secret.
        readError = error.message();
    }
    if (!self)
        co_return;
    // A message that is already there came from a save made while this was waiting, and it is
    // newer than this answer.
    if (readError && !m_saveMessage)
        m_saveMessage = *readError;
    // A saved connection the keychain has no secret for (a new keyring, an item removed
    // by hand) is said to be one, not shown as an empty field alone.
    if (!readError && !found && !m_saveMessage && isSaved())
        m_saveMessage = missingSecretText();
    // A secret saved from this editor meanwhile already set the flag.
    m_hasSavedSecret = m_hasSavedSecret || found;
    // Set after a failed read too, so code that waits for the look-up is not left waiting.
    m_lookupDone = true;
    refresh();
}

// Repeats the conditions on a running save and the server, because the method is public and can be
// called without the button. It does not ask for a change, so saving an unchanged record is
// allowed.
QCoro::Task<> JamfProConnectionEditor::save() {
    if (m_saving || !hasServer())
        co_return;
    QPointer<JamfProConnectionEditor> self(this);
    // The fields are copied before the wait. What the user types into the name, client ID or
    // secret meanwhile is not part of this save and still counts as a change afterwards.
    JamfProConnection copy = m_connection;
    copy.name = m_name->text();
    copy.serverURL = JamfProClient::normalize(m_server->text());
    copy.clientID = m_clientID->text();
    const QString secret = m_typedSecret;
    // The store outlives the editor, which may be gone once the keychain answers.
    JamfProConnections& store = m_store;

    // "Saved." only once the connection and its secret are both stored; the store puts
    // back whatever part of a failed save it had written.
    m_saving = true;
    refresh();
    // An empty field means that no new secret was typed, and is passed as nullopt so that it is
    // not taken for an empty secret.
    const std::optional<QString> newSecret = secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
    const JamfProConnections::Outcome outcome = co_await store.save(copy, newSecret);
    if (!self)
        co_return;
    // Reset on success and failure alike, before the two part; left set, it would keep Save off
    // for good.
    m_saving = false;
    if (!outcome.done) {
        // The typed values stay so Save can be retried; a keychain that answers late may
        // still store this secret, and then says so here.
        m_lateSecret = store.awaitsKeychain(copy.id) ? std::optional<QString>(secret) : std::nullopt;
        m_saveMessage = outcome.failure;
        refresh();
        co_return;
    }
    // The record comes first: setText() can trigger refresh(), which compares the fields with
    // m_connection. Showing the normalized address then leaves the server field equal to the
    // record.
    m_connection = copy;
    m_server->setText(copy.serverURL);
    if (secret.isEmpty()) {
        m_saveMessage = QStringLiteral("Saved.");
        refresh();
        co_return;
    }
    secretStored(secret);
    m_saveMessage = QStringLiteral("Saved. The secret is in the Keychain.");
    refresh();
}

// Shared by a direct save and a late keychain answer. The field is emptied only if it still holds
// the secret that was stored, so a different one typed during the wait is not lost.
void JamfProConnectionEditor::secretStored(const QString& secret) {
    m_hasSavedSecret = true;
    m_replacingSecret = false;
    m_revealSecret = false;
    if (m_secret->text() == secret)
        m_secret->clear(); // also clears m_typedSecret through textChanged
}

// The store's signal carries the id of any record, so answers for others are ignored, as are those
// that arrive when no failed save of this editor is waiting for one.
void JamfProConnectionEditor::lateKeychainAnswer(const QString& connectionID, const QString& message) {
    if (connectionID != m_connection.id || !m_lateSecret)
        return;
    if (message.startsWith(QLatin1String("Saved")))
        secretStored(*m_lateSecret);
    // Comes after secretStored(), which receives a reference to this very value. Clearing it also
    // makes sure that one failed save accepts one answer.
    m_lateSecret.reset();
    m_saveMessage = message;
    refresh();
}

// Tests what is in the fields, saved or not. The vault and the record's id go along for the case
// where no secret is typed and the stored one has to serve.
QCoro::Task<> JamfProConnectionEditor::test() {
    if (m_testState.kind == TestState::Kind::testing)
        co_return;
    QPointer<JamfProConnectionEditor> self(this);
    const QString server = JamfProClient::normalize(m_server->text());
    const QString clientID = m_clientID->text();
    // Set before the wait, so the spinner appears, the button goes off and a second call returns
    // at the top.
    setTestState({TestState::Kind::testing, {}});
    const JamfProTokenCheck::Outcome outcome = co_await JamfProTokenCheck::run(
        m_store.vault(), m_store.session(), m_connection.id, server, clientID, m_typedSecret);
    if (!self)
        co_return;
    // Without a stored secret refresh() shows the entry field again, so the user can type a new
    // one straight away.
    if (outcome.secretMissing) {
        // The item went away since the editor opened: stop claiming it is stored.
        m_hasSavedSecret = false;
        m_replacingSecret = false;
    }
    // The failure text is read without a check, so an outcome that is not connected must carry
    // one.
    setTestState(outcome.connected() ? TestState{TestState::Kind::connected, {}}
                                     : TestState{TestState::Kind::failed, *outcome.failure});
}
