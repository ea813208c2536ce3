/*
 * Builds a page that reads the user's notification settings on request and shows them as text. A
 * click runs load, which leaves either a report in m_output or a message in m_error, and then sync
 * copies that state into the widgets. The constructor ends with the same sync, so the page starts
 * with an empty output and a hidden error line.
 */
#include "tools/profile_helpers/pages/ApprovedNotificationsPage.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Clock.h"
#include "platform/FullDiskAccess.h"
#include "toolkit/OutputBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLocale>

ApprovedNotificationsPage::ApprovedNotificationsPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent) {
    auto* card = new Card;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* read = new LookButton(QStringLiteral("Read Notification Settings"), LookButton::Style::prominent);
    read->setObjectName(QStringLiteral("notifications.read"));
    // Full Disk Access is mentioned only where FullDiskAccess says it applies; load makes the same
    // distinction for its failure text.
    read->setToolTip(FullDiskAccess().applies()
                         ? QStringLiteral("Reads this user's per-app notification settings. Needs Full Disk "
                                          "Access on some macOS versions.")
                         : QStringLiteral("Reads this user's per-app notification settings."));
    connect(read, &QPushButton::clicked, this, &ApprovedNotificationsPage::load);
    row->addWidget(read);
    row->addWidget(
        new ToneLabel(QStringLiteral("Reads this user's notification preferences. No password needed."),
                      Tokens::help(), ToneLabel::secondary()));
    row->addStretch(1);
    card->addContent(row);
    auto* note = new ToneLabel(
        QStringLiteral(
            "This file is undocumented and its flag values aren't decoded, so the list is a starting "
            "point. Use the Payload Builder to set the values you want enforced."),
        Tokens::help(), ToneLabel::secondary());
    note->setWordWrap(true);
    card->addContent(note);
    m_errorLabel = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()));
    m_errorLabel->setObjectName(QStringLiteral("notifications.error"));
    m_errorLabel->setWordWrap(true);
    card->addContent(m_errorLabel);
    addContent(card);

    m_box = new OutputBox(
        context, {QString(), QString(), QStringLiteral("Nothing yet."), QStringLiteral("Output"), true});
    m_box->setObjectName(QStringLiteral("notifications.output"));
    addContent(m_box);
    contentLayout()->addStretch(1);
    sync();
}

// Runs on the calling thread and finishes before it returns, so output() and error() describe this
// read as soon as load is back.
void ApprovedNotificationsPage::load() {
    const QString home = QDir::homePath();
    ApprovedNotifications::AppLookup lookup = m_lookup;
    if (!lookup) {
        // One look through the application folders per read, not one per app.
        const QHash<QString, QString> installed = ApprovedNotifications::installedApps(home);
        // The hash is captured by value because the lambda is called after this block has ended.
        // An identifier with no installed app gives nullopt, which stays distinct from an app with
        // an empty value.
        lookup = [installed](const QString& id) -> std::optional<QString> {
            const auto it = installed.constFind(id);
            return it == installed.constEnd() ? std::nullopt : std::optional(it.value());
        };
    }
    if (const auto report = ApprovedNotifications::read(home, lookup)) {
        m_output = ApprovedNotifications::format(*report);
        m_error.reset();
    } else {
        // The old report is dropped on failure, so an error never stands above results from an
        // earlier read. Exactly one of m_output and m_error is renewed by each load.
        m_output.clear();
        m_error = ApprovedNotifications::failureText(FullDiskAccess().applies());
    }
    sync();
}

// Needs m_errorLabel and m_box, so the constructor calls it last.
void ApprovedNotificationsPage::sync() {
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_box->setText(m_output);
    // The date is taken anew at each sync: it is the local day of the last read, or of the page's
    // creation before any read.
    m_box->setFileName(QStringLiteral("ApprovedNotifications-") +
                       QLocale().toString(Clock::now().toLocalTime().date(), QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(".txt"));
}
