#include "WelcomeView.h"

#include "look/Eyebrow.h"
#include "look/GlassCard.h"
#include "look/ImageView.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int sheetWidth = 620;

QWidget* promise(const QString& text, const QString& symbol, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(
                       symbol, 15, [](bool dark) { return Tokens::accent(dark); }, line),
                   0, Qt::AlignTop);
    auto* label = new ToneLabel(text, Tokens::field(), ToneLabel::primary(), line);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return line;
}

ToneLabel* wrapped(const QString& text, const QFont& font, ToneLabel::ColorFor color, QWidget* parent) {
    auto* label = new ToneLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

WelcomeView::WelcomeView(FullDiskAccess access, QWidget* parent)
    : QDialog(parent), m_access(std::move(access)), m_applies(m_access.applies()),
      m_granted(m_access.isGranted()) {
    setObjectName(QStringLiteral("welcome"));
    setWindowTitle(QStringLiteral("Welcome to Tessellon"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new ImageView(QStringLiteral(":/images/AppIcon.svg"), 56, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ToneLabel(QStringLiteral("Welcome to Tessellon"), Tokens::system(22, QFont::Bold),
                                    ToneLabel::primary(), this));
    titles->addWidget(new ToneLabel(QStringLiteral("Every Mac admin tool Brisvale uses, in one window."),
                                    Tokens::field(), ToneLabel::secondary(), this));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* how = new QVBoxLayout;
    how->setSpacing(8);
    how->addWidget(new Eyebrow(QStringLiteral("How it works"), this));
    how->addWidget(
        promise(QStringLiteral("Nothing changes until you click. Anything risky asks you to click twice."),
                QStringLiteral("hand.tap"), this));
    how->addWidget(promise(
        m_applies
            ? QStringLiteral("Admin tools run through the Tessellon helper, turned on once in Login "
                             "Items. Your password goes only to macOS; the app never sees or stores it.")
            // No macOS privacy settings: not a Mac, so no Login Items either.
            : QStringLiteral("Admin tools run through the Tessellon helper, turned on once by an "
                             "administrator. The password goes only to the system's prompt; the app "
                             "never sees or stores it."),
        QStringLiteral("lock"), this));
    how->addWidget(
        promise(QStringLiteral("Nothing leaves this Mac except calls to Jamf that you start, and crash "
                               "reports if you allow them (the crash only: no names, files or Jamf data)."),
                QStringLiteral("arrow.up.arrow.down"), this));
    how->addWidget(
        promise(QStringLiteral("Every tool starts with when to use it and a short checklist. Hover any "
                               "button to see what it does."),
                QStringLiteral("questionmark.circle"), this));
    column->addLayout(how);

    auto* card = new GlassCard(14, this);
    card->setObjectName(QStringLiteral("welcome.fullDiskAccess"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(14, 14, 14, 14);
    inner->setSpacing(10);
    // Only macOS has the permission; elsewhere the card says so instead of asking for it.
    inner->addWidget(new Eyebrow(m_applies ? QStringLiteral("One setup step: Full Disk Access")
                                           : QStringLiteral("No setup step on this computer"),
                                 card));
    inner->addWidget(wrapped(
        m_applies ? QStringLiteral("macOS hides some settings and logs from apps until you allow it. Without "
                                   "Full Disk Access, tools like Approved Notifications, Approved Background "
                                   "Items and Profile Viewer can come back empty or incomplete.")
                  : QStringLiteral("Full Disk Access is a macOS permission, and this system has none. The "
                                   "tools read what your account can read; those that need an administrator "
                                   "go through the Tessellon helper."),
        Tokens::field(), ToneLabel::secondary(), card));
    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    m_statusIcon = new SymbolView(QString(), 20, {}, card);
    m_statusIcon->setObjectName(QStringLiteral("welcome.statusIcon"));
    status->addWidget(m_statusIcon);
    m_statusText = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary(), card);
    m_statusText->setObjectName(QStringLiteral("welcome.status"));
    status->addWidget(m_statusText, 1);
    inner->addLayout(status);

    m_fix = new QWidget(card);
    auto* fix = new QVBoxLayout(m_fix);
    fix->setContentsMargins(0, 0, 0, 0);
    fix->setSpacing(4);
    for (const char* step :
         {"1. Click Open Full Disk Access Settings.",
          "2. Turn on Tessellon. If it isn't listed, click + and choose it from Applications.",
          "3. If macOS asks, choose Quit & Reopen. This screen updates when you come back."})
        fix->addWidget(wrapped(QString::fromUtf8(step), Tokens::field(), ToneLabel::primary(), m_fix));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(8);
    auto* open = new LookButton(QStringLiteral("Open Full Disk Access Settings"),
                                LookButton::Style::prominent, LookButton::Size::regular, m_fix);
    open->setObjectName(QStringLiteral("welcome.openSettings"));
    open->setToolTip(QStringLiteral("Opens System Settings > Privacy & Security > Full Disk Access."));
    open->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, &WelcomeView::openSettingsRequested);
    buttons->addWidget(open);
    auto* again = new LookButton(QStringLiteral("Check Again"), LookButton::Style::bordered,
                                 LookButton::Size::regular, m_fix);
    again->setObjectName(QStringLiteral("welcome.checkAgain"));
    again->setToolTip(QStringLiteral("Re-checks whether Full Disk Access is on."));
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, &WelcomeView::recheck);
    buttons->addWidget(again);
    buttons->addStretch(1);
    fix->addLayout(buttons);
    inner->addWidget(m_fix);
    column->addWidget(card);

    auto* footer = new QHBoxLayout;
    footer->addWidget(new ToneLabel(QStringLiteral("Open this again any time from Help > Getting Started."),
                                    Tokens::help(), ToneLabel::secondary(), this));
    footer->addStretch(1);
    m_done = new LookButton(QString(), LookButton::Style::prominent, LookButton::Size::regular, this);
    m_done->setObjectName(QStringLiteral("welcome.done"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(m_done);
    column->addLayout(footer);

    // Coming back from System Settings shows the new state without a click.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            recheck();
    });
    refresh();
}

void WelcomeView::recheck() {
    const bool granted = m_access.isGranted();
    if (granted == m_granted)
        return;
    m_granted = granted;
    refresh();
}

void WelcomeView::refresh() {
    // Nothing to turn on counts as done.
    const bool done = m_granted || !m_applies;
    m_statusIcon->setSymbol(done ? QStringLiteral("checkmark.circle.fill")
                                 : QStringLiteral("exclamationmark.circle.fill"));
    const QColor tint = done ? Tokens::success() : Tokens::warning();
    m_statusIcon->setColor([tint](bool) { return tint; });
    m_statusText->setText(!m_applies  ? QStringLiteral("Nothing to turn on here. You're all set.")
                          : m_granted ? QStringLiteral("Full Disk Access is on. You're all set.")
                                      : QStringLiteral("Full Disk Access is off."));
    m_fix->setVisible(!done);
    m_done->setText(done ? QStringLiteral("Get Started") : QStringLiteral("Skip for Now"));
    m_done->setStyle(done ? LookButton::Style::prominent : LookButton::Style::bordered);
    m_done->setToolTip(
        done ? QStringLiteral("Close this screen.")
             : QStringLiteral("You can turn on Full Disk Access later. Some tools will show less "
                              "until you do."));
    m_done->updateGeometry();
    // 620 points wide; as tall as the wrapped text needs at that width.
    layout()->invalidate();
    setFixedHeight(layout()->totalHeightForWidth(sheetWidth));
}
