/*
 * Builds the dialog that walks the user through approving the helper, and the presenter that opens
 * and closes it. The constructor lays out the fixed parts from the approval guide, then refresh()
 * fills in the parts that change and runs again on each state or error signal from AdminHelper.
 * Both classes share that helper, whose approvalNeeded flag says whether a wait is pending. Every
 * way of dismissing the sheet checks the flag before calling finish(false), so one dismissal
 * passing through several handlers ends the wait once. The presenter follows the same flag in the
 * other direction, closing the sheet when it turns false.
 */
#include "app/AdminHelperSheet.h"

#include "exec/AdminHelper.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>

namespace {

constexpr int sheetWidth = 460;
constexpr int padding = 22;

// A command to type, in a line of its own in the code font, selectable so it can be
// copied whole; a command longer than the line wraps only between its words.
QLabel* commandField(const QString& command, int width, QWidget* parent) {
    auto* field = new ToneLabel(command, Tokens::mono(), ToneLabel::primary(), parent);
    field->setObjectName(QStringLiteral("adminHelper.command"));
    // Plain text keeps characters such as < and & in a command as typed instead of letting them be
    // read as markup.
    field->setTextFormat(Qt::PlainText);
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setCursor(Qt::IBeamCursor);
    field->setFixedWidth(width);
    field->setMinimumHeight(field->heightForWidth(width));
    field->setToolTip(QStringLiteral("Select this command and copy it to run it in a terminal."));
    return field;
}

// The instruction's text wrapped to `width`, with its command, if any, below it.
QWidget* instruction(const ServiceRegistrar::Instruction& item, const QFont& font,
                     const ToneLabel::ColorFor& color, int width, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* text = new ToneLabel(item.text, font, color, box);
    text->setObjectName(QStringLiteral("adminHelper.instruction"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Wrapped text inside a fixed-size sheet gets its height for the width it really has.
    text->setFixedWidth(width);
    text->setMinimumHeight(text->heightForWidth(width));
    layout->addWidget(text);
    if (!item.command.isEmpty())
        layout->addWidget(commandField(item.command, width, box));
    return box;
}

// Lays out one numbered row. The body gets what the number leaves of the sheet: with a number 12
// wide, 460 - 2 * 22 - 12 - 8 = 396. The 8 is the row's spacing, so the two have to change
// together.
QWidget* step(int number, const ServiceRegistrar::Instruction& item, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One digit per row, so proportional digits already line up.
    auto* digits =
        new ToneLabel(QString::number(number) + u'.', Tokens::rowTitle(), ToneLabel::primary(), row);
    digits->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    const int digitsWidth = QFontMetrics(Tokens::rowTitle()).horizontalAdvance(digits->text());
    digits->setFixedWidth(digitsWidth);
    QWidget* body = instruction(item, Tokens::field(), ToneLabel::primary(),
                                sheetWidth - 2 * padding - digitsWidth - 8, row);
    layout->addWidget(digits, 0, Qt::AlignTop);
    layout->addWidget(body, 1);
    return row;
}

} // namespace

AdminHelperSheet::AdminHelperSheet(AdminHelper& helper, QWidget* parent) : QDialog(parent), m_helper(helper) {
    setObjectName(QStringLiteral("adminHelper.sheet"));
    setWindowTitle(QStringLiteral("Turn on the Tessellon helper"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::Sheet, true);
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new SymbolView(
                          QStringLiteral("lock.shield"), 30, [](bool) { return Tokens::info(); }, this),
                      0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ToneLabel(QStringLiteral("Turn on the Tessellon helper"),
                                    Tokens::system(18, QFont::Bold), ToneLabel::primary(), this));
    // The steps are this system's: Login Items on a Mac, the systemd unit elsewhere.
    const ServiceRegistrar::ApprovalGuide guide = m_helper.approvalGuide();
    auto* subtitle = new ToneLabel(guide.subtitle, Tokens::field(), ToneLabel::secondary(), this);
    subtitle->setObjectName(QStringLiteral("adminHelper.subtitle"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    layout->addLayout(header);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(6);
    for (int i = 0; i < guide.steps.size(); ++i) {
        QWidget* row = step(i + 1, guide.steps.at(i), this);
        row->setObjectName(QStringLiteral("adminHelper.step"));
        steps->addWidget(row);
    }
    layout->addLayout(steps);

    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    m_statusSymbol = new SymbolView(
        QStringLiteral("clock"), 16, [](bool) { return Tokens::warning(); }, this);
    m_status = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary(), this);
    m_status->setObjectName(QStringLiteral("adminHelper.status"));
    status->addWidget(m_statusSymbol, 0, Qt::AlignVCenter);
    status->addWidget(m_status, 1, Qt::AlignVCenter);
    layout->addLayout(status);

    m_error = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()), this);
    m_error->setObjectName(QStringLiteral("adminHelper.error"));
    m_error->setWordWrap(true);
    m_error->setFixedWidth(sheetWidth - 2 * padding);
    layout->addWidget(m_error);
    m_missing = new QWidget(this);
    m_missing->setObjectName(QStringLiteral("adminHelper.missing"));
    auto* missingLayout = new QVBoxLayout(m_missing);
    missingLayout->setContentsMargins(0, 0, 0, 0);
    missingLayout->setSpacing(8);
    layout->addWidget(m_missing);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new LookButton(QStringLiteral("Cancel"), LookButton::Style::bordered);
    cancel->setObjectName(QStringLiteral("adminHelper.cancel"));
    cancel->setAutoDefault(false);
    m_open = new LookButton(guide.approveTitle, LookButton::Style::prominent);
    m_open->setObjectName(QStringLiteral("adminHelper.openLoginItems"));
    m_open->setToolTip(guide.approveToolTip);
    m_open->setDefault(true);
    auto* open = m_open;
    buttons->addWidget(cancel);
    buttons->addWidget(open);
    layout->addLayout(buttons);
    // Ties the sheet's size to its layout, so it grows and shrinks as refresh() shows or hides the
    // error and the missing items.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cancel, &QPushButton::clicked, this, &AdminHelperSheet::cancelWait);
    connect(open, &QPushButton::clicked, this, [this] { m_helper.openApproval(); });
    connect(&m_helper, &AdminHelper::stateChanged, this, &AdminHelperSheet::refresh);
    connect(&m_helper, &AdminHelper::lastErrorChanged, this, &AdminHelperSheet::refresh);
    // Last, because refresh() uses the status, error, missing and button widgets created above.
    refresh();
}

// Covers a sheet deleted along with its host window without having been closed. The members are
// still intact in this body, so a refresh() set off by finish() finds its widgets.
AdminHelperSheet::~AdminHelperSheet() {
    if (m_helper.approvalNeeded())
        m_helper.finish(false);
}

// Reads everything afresh from the helper and takes nothing from the signal, so it doesn't matter
// which of the two signals arrives first.
void AdminHelperSheet::refresh() {
    const bool enabled = m_helper.state() == AdminHelper::State::enabled;
    m_statusSymbol->setSymbol(enabled ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("clock"));
    m_statusSymbol->setColor([enabled](bool) { return enabled ? Tokens::success() : Tokens::warning(); });
    m_status->setText(m_helper.statusText());
    // What is missing says what to do; the last failure, often the same thing in other
    // words, is shown only when nothing is missing.
    const QList<ServiceRegistrar::Instruction> missing = m_helper.approvalGuide().missing;
    // Rows are rebuilt only when the list differs; otherwise each state change would throw away a
    // command the user is just selecting to copy.
    if (missing != m_shownMissing) {
        m_shownMissing = missing;
        LayoutItems::destroy(m_missing->layout());
        for (const ServiceRegistrar::Instruction& item : missing) {
            QWidget* shown = instruction(item, Tokens::help(), ToneLabel::fixed(Tokens::error()),
                                         sheetWidth - 2 * padding, m_missing);
            m_missing->layout()->addWidget(shown);
            // A child created after its parent is on screen starts hidden, as happens on every
            // refresh() after the sheet has opened.
            shown->show();
        }
    }
    m_missing->setVisible(!missing.isEmpty());
    const std::optional<QString> error = missing.isEmpty() ? m_helper.lastError() : std::nullopt;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    // Approval can be opened only once nothing is missing.
    m_open->setEnabled(missing.isEmpty());
}

void AdminHelperSheet::cancelWait() {
    // finish(false) clears approvalNeeded, and the presenter closes the sheet from that.
    if (m_helper.approvalNeeded())
        m_helper.finish(false);
    // With a presenter, finish(false) may already have closed the sheet, and a second done() would
    // emit finished again. Without one, the sheet is still visible and closes here.
    if (isVisible())
        QDialog::done(Rejected);
}

// Escape arrives here. The base version is not called, because cancelWait() does the closing
// itself.
void AdminHelperSheet::reject() {
    cancelWait();
}

// The base handler calls reject() while the sheet is visible; the wait is over by then, so
// cancelWait() has only the closing left to do.
void AdminHelperSheet::closeEvent(QCloseEvent* event) {
    if (m_helper.approvalNeeded())
        m_helper.finish(false);
    QDialog::closeEvent(event);
}

void AdminHelperSheet::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A window that is only minimised hides its sheet spontaneously; the wait goes on.
    if (!event->spontaneous() && m_helper.approvalNeeded())
        m_helper.finish(false);
}

AdminHelperSheetPresenter::AdminHelperSheetPresenter(AdminHelper& helper, std::function<QWidget*()> host,
                                                     QObject* parent)
    : QObject(parent), m_helper(helper), m_host(std::move(host)) {
    connect(&m_helper, &AdminHelper::approvalNeededChanged, this, &AdminHelperSheetPresenter::follow);
    // The approval may already be needed when the presenter is created, and no change signal would
    // come for that.
    follow(m_helper.approvalNeeded());
}

void AdminHelperSheetPresenter::follow(bool needed) {
    if (needed) {
        // A repeated request keeps the open sheet instead of stacking a second one.
        if (m_sheet)
            return;
        // Asked at each opening, so the sheet lands on the window that is right at that moment;
        // with no host function it has no parent.
        QWidget* host = m_host ? m_host() : nullptr;
        auto* sheet = new AdminHelperSheet(m_helper, host);
        m_sheet = sheet;
        // Forgetting the sheet at once lets a new request open another before the deferred
        // deletion has run. Deletion is deferred because finished is emitted from the sheet's own
        // code. If the host window destroys the sheet first, the QPointer clears itself.
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_sheet == sheet)
                m_sheet = nullptr;
            sheet->deleteLater();
        });
        // Returns immediately, without an event loop of its own; the result comes through
        // finished.
        sheet->open();
        return;
    }
    // approvalNeeded is false by now, so closing ends no wait of its own.
    if (m_sheet)
        m_sheet->done(QDialog::Accepted);
}
