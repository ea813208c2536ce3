/*
 * Runs sfltool with administrator rights, keeps the background items that belong to one user and
 * shows them as a filtered report. load starts a coroutine that waits for the command, stores
 * items, error and note in members, and announces the end with loaded. Every change of state is
 * followed by sync, which redraws all widgets from those members. Changing the filter only
 * redraws: the items already read are counted and reported again without another command.
 */
#include "tools/profile_helpers/pages/BackgroundItemsPage.h"

#include "tools/profile_helpers/pages/PageSegments.h"

#include "exec/CommandRunner.h"
#include "look/LookButton.h"
#include "look/SegmentedPicker.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Clock.h"
#include "toolkit/OutputBox.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>

#include <unistd.h>

// The real user ID is taken here, in the page's own process, because the command runs as root and
// could not tell whose records are wanted.
BackgroundItemsPage::BackgroundItemsPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_runner(context.runner()), m_uid(int(::getuid())) {
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    m_button = new LookButton(QStringLiteral("List Background Items"), LookButton::Style::prominent);
    m_button->setObjectName(QStringLiteral("backgroundItems.list"));
    m_button->setToolTip(QStringLiteral("Reads the Mac's approved background items with sfltool. Asks for an "
                                        "admin password; changes nothing."));
    connect(m_button, &QPushButton::clicked, this, &BackgroundItemsPage::load);
    top->addWidget(m_button);
    top->addWidget(new ToneLabel(QStringLiteral("macOS 13 or later. Asks for an administrator password."),
                                 Tokens::system(12), ToneLabel::secondary()));
    top->addStretch(1);
    contentLayout()->addLayout(top);

    m_showRow = new QWidget;
    auto* show = new QHBoxLayout(m_showRow);
    show->setContentsMargins(0, 0, 0, 0);
    show->addWidget(new ToneLabel(QStringLiteral("Show"), Tokens::field(), ToneLabel::primary()));
    QStringList titles;
    for (Show s : BackgroundItems::allShows())
        titles << BackgroundItems::rawValue(s);
    // Segments are created in the order of allShows(), and both the chosen handler and sync turn
    // an index into a Show through that same list. The titles here are replaced with counted ones
    // at the first sync.
    m_picker = PageSegments::make(titles, QStringLiteral("backgroundItems.show"));
    m_picker->setToolTip(QStringLiteral("Approved items are allowed to run in the background. Not approved "
                                        "items were turned off by the user in "
                                        "Login Items & Extensions, or are waiting for approval. A profile "
                                        "can approve them by Team ID or bundle "
                                        "ID."));
    connect(m_picker, &SegmentedPicker::chosen, this,
            [this](int index) { setShow(BackgroundItems::allShows().at(index)); });
    show->addWidget(m_picker);
    show->addStretch(1);
    addContent(m_showRow);

    m_errorLabel = new ToneLabel(QString(), Tokens::field(), ToneLabel::fixed(Tokens::error()));
    m_errorLabel->setObjectName(QStringLiteral("backgroundItems.error"));
    // The text can hold raw command output, which must not be interpreted as rich text.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    addContent(m_errorLabel);
    m_noteLabel = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_noteLabel->setObjectName(QStringLiteral("backgroundItems.note"));
    addContent(m_noteLabel);

    m_output = new OutputBox(
        context, {QString(), QString(), QStringLiteral("Nothing yet."), QStringLiteral("Output"), true});
    m_output->setObjectName(QStringLiteral("backgroundItems.output"));
    addContent(m_output);
    contentLayout()->addStretch(1);
    sync();
}

// Spaces are taken out of the label, so "Not approved" gives "Notapproved" in the name. The date
// is a parameter, which makes the result independent of the clock.
QString BackgroundItemsPage::fileName(Show show, const QDate& today) {
    return QStringLiteral("BackgroundItems-") + BackgroundItems::rawValue(show).remove(u' ') +
           QLatin1Char('-') + QLocale().toString(today, QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

void BackgroundItemsPage::setShow(Show show) {
    m_show = show;
    sync();
}

void BackgroundItemsPage::load() {
    if (m_running)
        return;
    // The returned task is not kept: a QCoro task starts at once and runs on after its handle is
    // gone.
    loadTask();
}

QCoro::Task<void> BackgroundItemsPage::loadTask() {
    // Set before the first suspension, so a second load during the password prompt returns early.
    // The sync below disables the button for the same period.
    m_running = true;
    m_error.reset();
    sync();
    // The page can be destroyed while the command is running. After the co_await no member may be
    // touched until this pointer has been checked.
    QPointer<BackgroundItemsPage> self(this);
    // Error output is merged into standard output, so messages from sfltool arrive in the same
    // text that is parsed below.
    const ShellResult result = co_await m_runner.runAsAdmin(QStringLiteral("/usr/bin/sfltool dumpbtm 2>&1"));
    if (!self)
        co_return;
    // A cancelled or failed run leaves m_items and m_note as they were, so an earlier report stays
    // visible beneath the error.
    if (result.status != 0) {
        m_error = QStringLiteral("Cancelled or failed: ") + result.combined();
    } else {
        const BackgroundItems::Selection selection =
            BackgroundItems::select(BackgroundItems::sections(result.out), m_uid);
        m_items = selection.items;
        m_note.reset();
        // An empty result counts as an error even though the command succeeded. The note is set
        // only when there are items but none recorded for m_uid, for example 501, and the
        // selection therefore covers all users.
        if (m_items.isEmpty())
            m_error = QStringLiteral("No items found in the sfltool output.");
        else if (!selection.ownRecords)
            m_note = QStringLiteral("No records for your user (UID %1); showing all users.").arg(m_uid);
    }
    // Cleared before sync so the button is enabled again, and before loaded so that a receiver may
    // start the next run from its slot.
    m_running = false;
    sync();
    emit loaded();
}

// Only reads the state and writes to the widgets, so it can be repeated at any time. The filter
// row stays hidden until there are items to filter.
void BackgroundItemsPage::sync() {
    m_button->setText(m_running ? QStringLiteral("Reading\u2026") : QStringLiteral("List Background Items"));
    m_button->setEnabled(!m_running);
    m_showRow->setVisible(!m_items.isEmpty());
    const QList<Show>& shows = BackgroundItems::allShows();
    // The count is over all items, not just those shown: with 5 approved items the segment's label
    // ends in " (5)" whichever filter is active.
    for (int i = 0; i < shows.size(); ++i)
        m_picker->segment(i)->setText(BackgroundItems::rawValue(shows[i]) + QStringLiteral(" (") +
                                      QString::number(BackgroundItems::count(m_items, shows[i])) +
                                      QLatin1Char(')'));
    m_picker->setCurrent(int(shows.indexOf(m_show)));
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_noteLabel->setText(m_note.value_or(QString()));
    m_noteLabel->setVisible(m_note.has_value());
    m_output->setText(BackgroundItems::report(m_items, m_show));
    m_output->setFileName(fileName(m_show, Clock::now().toLocalTime().date()));
}
