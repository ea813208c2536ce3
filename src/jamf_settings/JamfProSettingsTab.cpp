/*
 * Shows the stored connections as a list beside an editor for the selected one, with buttons to
 * add and remove. The selection is kept as an id in m_selectedID, and selected() resolves it
 * against the store and then against m_draft, a new record that lives only in this tab until the
 * editor saves it. rebuildRows(), showDetail() and refreshButtons() redraw the list, the editor
 * and the button bar from that state. User actions and the store's signals both end in these
 * three, so state has to be changed before they are called.
 */
#include "jamf_settings/JamfProSettingsTab.h"

#include "jamf_settings/JamfProConnectionEditor.h"
#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Uuid.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/KeychainStore.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString displayName(const JamfProConnection& c) {
    return c.name.isEmpty() ? QStringLiteral("Untitled") : c.name;
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QToolButton* symbolButton(const QString& objectName, const QString& symbol, const QString& tip,
                          QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    button->setIconSize(QSize(12, 12));
    button->setIcon(QIcon(Symbols::pixmap(symbol, 12, Tokens::ink(Tokens::isDark()), 2.0)));
    button->setToolTip(tip);
    return button;
}

// One row of the list: the make-active mark, the name and the server's host.
class ConnectionRow : public QWidget {
public:
    // An empty makeActive marks a row that cannot be made active, as for the draft. Rows are not
    // updated in place: rebuildRows() throws them away and makes new ones.
    ConnectionRow(const JamfProConnection& connection, bool isActive, std::function<void()> makeActive,
                  QWidget* parent)
        : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(8);
        auto* mark = new QToolButton(this);
        // Uses the record's own name and not the displayed one, so a record without a name gets
        // "jamf.makeActive." with nothing after the dot.
        mark->setObjectName(QStringLiteral("jamf.makeActive.") + connection.name);
        mark->setAutoRaise(true);
        mark->setFixedWidth(16);
        mark->setIconSize(QSize(14, 14));
        const bool dark = Tokens::isDark();
        mark->setIcon(QIcon(
            isActive ? Symbols::pixmap(QStringLiteral("checkmark.circle.fill"), 14, Tokens::accent(dark), 2.0)
                     : Symbols::pixmap(QStringLiteral("circle"), 14,
                                       Tokens::withOpacity(Tokens::secondaryText(dark), 0.5), 2.0)));
        // The state is otherwise visible only in the icon, so it is also given as text, for
        // assistive tools and for code that reads the property.
        mark->setAccessibleDescription(isActive ? QStringLiteral("active") : QStringLiteral("inactive"));
        mark->setProperty("accessibilityValue",
                          isActive ? QStringLiteral("active") : QStringLiteral("inactive"));
        mark->setToolTip(isActive ? QStringLiteral("Active connection")
                                  : QStringLiteral("Make this the active connection"));
        if (makeActive)
            QObject::connect(mark, &QToolButton::clicked, this,
                             [makeActive = std::move(makeActive)] { makeActive(); });
        else {
            // Not saved yet: nothing to make active.
            mark->setEnabled(false);
            // Replaces the tooltip set above, which would invite a click on a button that is off.
            mark->setToolTip(QStringLiteral("Save it with a server URL to use it"));
        }
        layout->addWidget(mark);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new ToneLabel(displayName(connection), Tokens::rowTitle(), ToneLabel::primary(), this);
        title->setObjectName(QStringLiteral("jamf.rowTitle"));
        auto* sub = new ToneLabel(QString(), Tokens::rowSubtitle(), ToneLabel::secondary(), this);
        sub->setObjectName(QStringLiteral("jamf.rowSubtitle"));
        const QString subtitle = JamfProSettingsTab::subtitle(connection.serverURL);
        // Cuts long addresses in the middle, so both the beginning and the end stay readable, and
        // leaves the full text to the tooltip. Margins of 4 and 4, the 16 pixel mark, the gap of 8
        // and these 180 make 212, which fits the column's 230.
        sub->setText(QFontMetrics(sub->font()).elidedText(subtitle, Qt::ElideMiddle, 180));
        sub->setToolTip(subtitle);
        texts->addWidget(title);
        texts->addWidget(sub);
        layout->addLayout(texts, 1);
    }
};

} // namespace

JamfProSettingsTab::JamfProSettingsTab(JamfProConnections& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("settings.jamfPro"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // connectionList() creates the list, the buttons and the problem line, and the stack with
    // m_empty follows. The redraw calls at the end of the constructor use all of them.
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(connectionList());
    top->addWidget(divider(Qt::Vertical, this));
    m_detail = new QStackedWidget(this);
    m_detail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_empty = emptyEditor();
    // The placeholder stays in the stack for the life of the tab, while editors are added and
    // removed beside it.
    m_detail->addWidget(m_empty);
    top->addWidget(m_detail, 1);
    layout->addLayout(top, 1);
    layout->addWidget(divider(Qt::Horizontal, this));
    layout->addWidget(helpText());

    // The draft is dropped before the rows are rebuilt. Otherwise a draft that was just saved
    // would be listed twice, once as the store's record and once as the draft. Its id stays the
    // same, so the selection and the open editor carry on.
    connect(&m_store, &JamfProConnections::connectionsChanged, this, [this] {
        // The editor saved the draft: from now on it is the store's record.
        if (m_draft && std::any_of(m_store.connections().begin(), m_store.connections().end(),
                                   [this](const JamfProConnection& c) { return c.id == m_draft->id; }))
            m_draft.reset();
        rebuildRows();
        showDetail();
        refreshButtons();
    });
    // Only the marks in the list depend on the active id, so the editor and the buttons are left
    // alone.
    connect(&m_store, &JamfProConnections::activeIDChanged, this, &JamfProSettingsTab::rebuildRows);
    // Shows the late answer only for the removal that is being waited for. With m_lateRemoval
    // empty no id matches, and resetting it means that one removal accepts one answer.
    connect(&m_store, &JamfProConnections::lateKeychainAnswer, this,
            [this](const QString& id, const QString& message) {
                if (id != m_lateRemoval)
                    return;
                m_lateRemoval.reset();
                setRemoveProblem(message);
            });
    rebuildRows();
    showDetail();
    refreshButtons();
}

QWidget* JamfProSettingsTab::connectionList() {
    auto* column = new QWidget(this);
    column->setFixedWidth(230);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_list = new QListWidget(column);
    m_list->setObjectName(QStringLiteral("jamf.list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(2);
    // A light selection, so the active mark and the texts stay readable on it.
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Highlight, Tokens::withOpacity(Tokens::accent(Tokens::isDark()), 0.22));
    listPalette.setColor(QPalette::HighlightedText, Tokens::ink(Tokens::isDark()));
    m_list->setPalette(listPalette);
    layout->addWidget(m_list, 1);
    layout->addWidget(divider(Qt::Horizontal, column));

    auto* bar = new QWidget(column);
    bar->setFixedHeight(26);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    m_add = symbolButton(QStringLiteral("jamf.add"), QStringLiteral("plus"),
                         QStringLiteral("Add a Jamf Pro API client"), bar);
    auto* barDivider = divider(Qt::Vertical, bar);
    barDivider->setFixedHeight(16);
    m_remove = symbolButton(QStringLiteral("jamf.remove"), QStringLiteral("minus"),
                            QStringLiteral("Remove the selected API client"), bar);
    // Created without a text, because refreshButtons() puts the name of the selected record into
    // it.
    m_removeConfirm = new LookButton(QString(), LookButton::Style::plain, LookButton::Size::small, bar);
    m_removeConfirm->setObjectName(QStringLiteral("jamf.removeConfirm"));
    m_removeConfirm->setFont(Tokens::help());
    m_removeConfirm->setTint(Tokens::error());
    m_removeCancel =
        new LookButton(QStringLiteral("Cancel"), LookButton::Style::plain, LookButton::Size::small, bar);
    m_removeCancel->setObjectName(QStringLiteral("jamf.removeCancel"));
    m_removeCancel->setFont(Tokens::help());
    row->addWidget(m_add);
    row->addWidget(barDivider);
    // A widget of its own and not layout spacing, so the gap can be hidden together with the
    // confirm buttons.
    m_confirmGap = new QWidget(bar);
    m_confirmGap->setFixedWidth(6);
    row->addWidget(m_confirmGap);
    row->addWidget(m_removeConfirm);
    row->addWidget(m_removeCancel);
    row->addWidget(m_remove);
    row->addStretch(1);
    layout->addWidget(bar);
    // A removal that failed says which part did, where the user just clicked.
    m_removeLine = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()), column);
    m_removeLine->setObjectName(QStringLiteral("jamf.removeProblem"));
    m_removeLine->setWordWrap(true);
    m_removeLine->setContentsMargins(8, 2, 8, 6);
    m_removeLine->hide();
    layout->addWidget(m_removeLine);

    connect(m_add, &QToolButton::clicked, this, &JamfProSettingsTab::addConnection);
    connect(m_remove, &QToolButton::clicked, this, [this] { setConfirmingRemove(true); });
    connect(m_removeCancel, &QPushButton::clicked, this, [this] { setConfirmingRemove(false); });
    // Looks the record up at the moment of the click, so the removal applies to what is selected
    // now. If nothing can be resolved, the click does nothing.
    connect(m_removeConfirm, &QPushButton::clicked, this, [this] {
        if (const auto record = selected())
            remove(*record);
    });
    // Turns a row into an id, relying on the order rebuildRows() uses: the store's records first,
    // then the draft. With three records, rows 0 to 2 are stored ones and row 3 is the draft. Row
    // -1, no current row, leaves the selection as it is.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_store.connections().size())
            setSelectedID(m_store.connections().at(row).id);
        else if (m_draft && row == m_store.connections().size())
            setSelectedID(m_draft->id);
    });
    return column;
}

QWidget* JamfProSettingsTab::emptyEditor() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("jamf.emptyEditor"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(
        new SymbolView(
            QStringLiteral("server.rack"), 28, [](bool dark) { return Tokens::tertiaryText(dark); }, box),
        0, Qt::AlignHCenter);
    auto* title = new ToneLabel(QStringLiteral("No Jamf Pro connections"), Tokens::rowTitle(),
                                ToneLabel::secondary(), box);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto* help = new ToneLabel(
        QStringLiteral(
            "Click + to add an API client. The active connection is what the Jamf tools and Ondrel use."),
        Tokens::help(), ToneLabel::tertiary(), box);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignHCenter);
    help->setFixedWidth(300);
    // A wrapped label needs a height that depends on its width. Reserving the height for 300
    // pixels keeps the centred layout from cutting off the last lines.
    help->setMinimumHeight(help->heightForWidth(300));
    layout->addWidget(help, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

QWidget* JamfProSettingsTab::helpText() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("jamf.help"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(4);
    layout->addWidget(new Eyebrow(QStringLiteral("Creating the API client in Jamf Pro"), box));
    auto* text = new ToneLabel(QStringLiteral("In Jamf Pro, open Settings > System > API Roles and Clients. "
                                              "Create an API role with the privileges below "
                                              "for the features you use, then create an API client that uses "
                                              "that role and enable it. Paste the client "
                                              "ID and the client secret above. Jamf Pro shows the secret "
                                              "only once; if it is lost, rotate it and use "
                                              "Replace… here."),
                               Tokens::help(), ToneLabel::secondary(), box);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    // Each pair is a feature and the privilege it needs, and becomes one row of the grid below. A
    // further entry needs no other change.
    const std::pair<const char*, const char*> rows[] = {
        {"Test connection, icons, upload", "none beyond a role"},
        {"Policy trigger browser", "Read Policies"},
        {"Browse Departments", "Read Departments"},
        {"Browse Buildings", "Read Buildings"},
        {"App Installers icons", "Read Mac Applications"},
    };
    int r = 0;
    for (const auto& [feature, privilege] : rows) {
        grid->addWidget(new ToneLabel(QString::fromUtf8(feature), Tokens::help(), ToneLabel::primary(), box),
                        r, 0);
        grid->addWidget(
            new ToneLabel(QString::fromUtf8(privilege), Tokens::mono(), ToneLabel::secondary(), box), r, 1);
        ++r;
    }
    // Column 2 holds no widgets. It takes the spare width, so the two text columns stay close
    // together.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    return box;
}

// Normalizes first, so an empty address and one that normalize() reduces to nothing both read "No
// server URL".
QString JamfProSettingsTab::subtitle(const QString& serverURL) {
    const QString normalized = JamfProClient::normalize(serverURL);
    if (normalized.isEmpty())
        return QStringLiteral("No server URL");
    return JamfProClient::hostOrAddress(normalized);
}

// Returns a copy, which stays valid when the store's list changes. An id found neither in the
// store nor in the draft gives nullopt, which the callers treat as nothing selected.
std::optional<JamfProConnection> JamfProSettingsTab::selected() const {
    if (!m_selectedID)
        return std::nullopt;
    for (const JamfProConnection& c : m_store.connections())
        if (c.id == *m_selectedID)
            return c;
    if (m_draft && m_draft->id == *m_selectedID)
        return m_draft;
    return std::nullopt;
}

void JamfProSettingsTab::setSelectedID(const std::optional<QString>& id) {
    // Selecting the same record again only brings the editor up to date. An armed removal and a
    // shown problem stay, so callers that want them gone have to clear them themselves.
    if (m_selectedID == id) {
        showDetail();
        return;
    }
    // Has to come before the redraw calls, because they read m_selectedID to find the current row,
    // the editor's record and the name on the confirm button.
    m_selectedID = id;
    // An armed removal, or what the last one said, never carries over to another record.
    m_confirmingRemove = false;
    setRemoveProblem(std::nullopt);
    rebuildRows();
    showDetail();
    refreshButtons();
}

// Removal takes two clicks: the minus button only arms it, and the button that names the record
// carries it out.
void JamfProSettingsTab::setConfirmingRemove(bool confirming) {
    m_confirmingRemove = confirming;
    refreshButtons();
}

void JamfProSettingsTab::showEvent(QShowEvent* event) {
    // Chooses a record only while none is selected, so showing the tab again keeps the user's
    // place. The active record is preferred, then the first in the list; with no records the
    // placeholder stays.
    if (!m_selectedID) {
        if (m_store.activeID())
            setSelectedID(m_store.activeID());
        else if (!m_store.connections().isEmpty())
            setSelectedID(m_store.connections().first().id);
    }
    QWidget::showEvent(event);
}

void JamfProSettingsTab::addConnection() {
    // One unsaved record at a time; "+" again goes back to it.
    if (!m_draft) {
        JamfProConnection record;
        // The id is given here and not by the store, because the row, the selection and the
        // editor's keychain look-up need one before the first save.
        record.id = Uuid::make();
        record.name = QStringLiteral("New connection");
        m_draft = record;
        rebuildRows();
    }
    setSelectedID(m_draft->id);
    // Needed when the draft is already selected: setSelectedID() then returns early and would
    // leave an armed removal standing.
    setConfirmingRemove(false);
}

// Takes the record by value, because the coroutine can outlast the caller's copy, which goes away
// when the click handler returns.
QCoro::Task<> JamfProSettingsTab::remove(JamfProConnection connection) {
    QPointer<JamfProSettingsTab> self(this);
    // Disarmed before the wait, so the confirm button disappears at once and does not stay there
    // for a second click while the keychain works.
    m_confirmingRemove = false;
    setRemoveProblem(std::nullopt);
    std::optional<QString> problem;
    // A draft is known only to this tab, so this branch neither calls the store nor waits, and it
    // cannot fail.
    if (m_draft && m_draft->id == connection.id) {
        // Never stored, so nothing to remove but the draft itself.
        m_draft.reset();
        rebuildRows();
    } else {
        refreshButtons();
        // The store outlives the tab, which may be gone once the keychain answers.
        JamfProConnections& store = m_store;
        const JamfProConnections::Outcome outcome = co_await store.remove(connection);
        if (!self)
            co_return;
        if (!outcome.done) {
            problem = outcome.failure;
            // Remembered only if the keychain may still answer for this record. Any other failure
            // clears an older id, so that its answer is no longer shown.
            m_lateRemoval =
                store.awaitsKeychain(connection.id) ? std::optional<QString>(connection.id) : std::nullopt;
        }
    }
    // A record that stays stays selected, with the reason beside it.
    std::optional<QString> next = problem ? std::optional<QString>(connection.id) : m_store.activeID();
    // After a successful removal the active record is selected, or the first in the list if none
    // is active. If the list is empty too, next stays empty and the placeholder appears.
    if (!problem && !next && !m_store.connections().isEmpty())
        next = m_store.connections().first().id;
    // The order matters. setSelectedID() clears the problem line when the selection changes, so
    // the problem is set after it. When the id is unchanged it returns before refreshing the
    // buttons, hence the call at the end.
    setSelectedID(next);
    setRemoveProblem(problem);
    refreshButtons();
}

// The single place where the problem and its line are set, so they cannot disagree. With nullopt
// the line is hidden and takes no room under the list.
void JamfProSettingsTab::setRemoveProblem(const std::optional<QString>& problem) {
    m_removeProblem = problem;
    m_removeLine->setText(problem.value_or(QString()));
    m_removeLine->setVisible(problem.has_value());
}

void JamfProSettingsTab::rebuildRows() {
    // clear() and setCurrentRow() would otherwise emit currentRowChanged, and the handler would
    // change the selection in the middle of the rebuild and start another one.
    const QSignalBlocker block(m_list);
    m_list->clear();
    int selectedRow = -1;
    const auto& records = m_store.connections();
    for (int i = 0; i < records.size(); ++i) {
        const JamfProConnection& c = records.at(i);
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, c.id);
        // The click handler gets its own copy of the id, because c refers into the store's list,
        // which may have changed by the time of the click.
        const QString id = c.id;
        auto* row = new ConnectionRow(
            c, m_store.activeID() == c.id, [this, id] { m_store.setActiveID(id); }, m_list);
        // A list item does not take its size from the widget placed on it, so the row's size is
        // passed on by hand.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        if (m_selectedID == c.id)
            selectedRow = i;
    }
    // The draft goes last, at the index right after the stored records, which is where the
    // currentRowChanged handler expects it. It is never marked active and gets no action.
    if (m_draft) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, m_draft->id);
        auto* row = new ConnectionRow(*m_draft, false, {}, m_list);
        row->setObjectName(QStringLiteral("jamf.draftRow"));
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        if (m_selectedID == m_draft->id)
            selectedRow = records.size();
    }
    // With -1, when the selected id is in neither place, the list has no current row.
    m_list->setCurrentRow(selectedRow);
}

// Keeps at most one editor, in m_editor. It runs after each selection change and each change of
// the store's list, so it has to leave an editor that still fits alone.
void JamfProSettingsTab::showDetail() {
    const auto record = selected();
    if (!record) {
        if (m_editor) {
            // Taken out of the stack at once but deleted later, because this can run inside a call
            // that came from the editor itself, such as its save changing the store.
            m_detail->removeWidget(m_editor);
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        m_detail->setCurrentWidget(m_empty);
        return;
    }
    // The same record keeps its editor, and with it the typed text, the test result and any
    // running save. Only the stored values to compare with are renewed.
    if (m_editor && m_editor->connectionID() == record->id) {
        m_editor->setConnection(*record);
        return;
    }
    // Typed text belongs to the editor and goes with it when another record is selected. A save
    // that is still running goes on in the store, and the old editor's coroutine stops at its
    // QPointer check.
    if (m_editor) {
        m_detail->removeWidget(m_editor);
        m_editor->deleteLater();
    }
    m_editor = new JamfProConnectionEditor(m_store, *record, m_detail);
    // The editor has to be in the stack before it can be made the current page.
    m_detail->addWidget(m_editor);
    m_detail->setCurrentWidget(m_editor);
}

void JamfProSettingsTab::refreshButtons() {
    const auto record = selected();
    // An armed removal counts only while there is a record to remove. The minus button and the
    // pair of confirm and cancel take turns, so they are never visible together.
    const bool confirming = m_confirmingRemove && record.has_value();
    m_remove->setVisible(!confirming);
    m_remove->setEnabled(record.has_value());
    m_confirmGap->setVisible(confirming);
    m_removeConfirm->setVisible(confirming);
    m_removeCancel->setVisible(confirming);
    // Names the record in the question, so the user sees what will go: a record without a name
    // gives Remove "Untitled".
    if (record)
        m_removeConfirm->setText(QStringLiteral("Remove \"") + displayName(*record) + u'"');
    // The width of the button depends on the name, so the layout is told to ask for its size
    // again.
    m_removeConfirm->updateGeometry();
}
