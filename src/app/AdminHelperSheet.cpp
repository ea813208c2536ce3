#include "app/AdminHelperSheet.h"

#include "exec/AdminHelper.h"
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

QWidget* step(int number, const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One digit per row, so proportional digits already line up.
    auto* digits =
        new ToneLabel(QString::number(number) + u'.', Tokens::rowTitle(), ToneLabel::primary(), row);
    digits->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* body = new ToneLabel(text, Tokens::field(), ToneLabel::primary(), row);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Wrapped text inside a fixed-size sheet gets its height for the width it really has.
    const int digitsWidth = QFontMetrics(Tokens::rowTitle()).horizontalAdvance(digits->text());
    digits->setFixedWidth(digitsWidth);
    body->setFixedWidth(sheetWidth - 2 * padding - digitsWidth - 8);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cancel, &QPushButton::clicked, this, &AdminHelperSheet::cancelWait);
    connect(open, &QPushButton::clicked, this, [this] { m_helper.openApproval(); });
    connect(&m_helper, &AdminHelper::stateChanged, this, &AdminHelperSheet::refresh);
    connect(&m_helper, &AdminHelper::lastErrorChanged, this, &AdminHelperSheet::refresh);
    refresh();
}

AdminHelperSheet::~AdminHelperSheet() {
    if (m_helper.approvalNeeded())
        m_helper.finish(false);
}

void AdminHelperSheet::refresh() {
    const bool enabled = m_helper.state() == AdminHelper::State::enabled;
    m_statusSymbol->setSymbol(enabled ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("clock"));
    m_statusSymbol->setColor([enabled](bool) { return enabled ? Tokens::success() : Tokens::warning(); });
    m_status->setText(m_helper.statusText());
    // What is missing says what to do; the last failure, often the same thing in other
    // words, is shown only when nothing is missing.
    const std::optional<QString> missing = m_helper.approvalGuide().missing;
    const std::optional<QString> error = missing ? missing : m_helper.lastError();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_open->setEnabled(!missing);
}

void AdminHelperSheet::cancelWait() {
    // finish(false) clears approvalNeeded, and the presenter closes the sheet from that.
    if (m_helper.approvalNeeded())
        m_helper.finish(false);
    if (isVisible())
        QDialog::done(Rejected);
}

void AdminHelperSheet::reject() {
    cancelWait();
}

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
    follow(m_helper.approvalNeeded());
}

void AdminHelperSheetPresenter::follow(bool needed) {
    if (needed) {
        if (m_sheet)
            return;
        QWidget* host = m_host ? m_host() : nullptr;
        auto* sheet = new AdminHelperSheet(m_helper, host);
        m_sheet = sheet;
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_sheet == sheet)
                m_sheet = nullptr;
            sheet->deleteLater();
        });
        sheet->open();
        return;
    }
    // approvalNeeded is false by now, so closing ends no wait of its own.
    if (m_sheet)
        m_sheet->done(QDialog::Accepted);
}
