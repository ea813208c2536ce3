/*
 * Offers two reads of the profiles tool, the enrollment status and the list of installed profiles,
 * and shows their answers in one output box. The page only lays out the widgets and names the
 * commands; the shared ReportControls supplies the buttons and the box and runs what readStatus
 * and readProfiles pass to it.
 */
#include "tools/identity/pages/EnrollmentPage.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"

#include <QHBoxLayout>

// The controls are created before the body runs, because both buttons and the output box are taken
// from them.
EnrollmentPage::EnrollmentPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent),
      m_controls(new ReportControls(context, QStringLiteral("Enrollment-"), this)) {
    auto* card = new Card;
    auto* row = new QHBoxLayout;
    LookButton* status = m_controls->readButton(
        QStringLiteral("Enrollment Status"),
        QStringLiteral("Shows whether this Mac is enrolled, how, and with which server. Read-only."), true);
    status->setObjectName(QStringLiteral("enrollment.status"));
    connect(status, &QPushButton::clicked, this, [this] { readStatus(); });
    LookButton* profiles = m_controls->readButton(
        QStringLiteral("Installed Profiles (admin)"),
        QStringLiteral("Lists every installed configuration profile. Asks for an admin password."), false);
    profiles->setObjectName(QStringLiteral("enrollment.profiles"));
    connect(profiles, &QPushButton::clicked, this, [this] { readProfiles(); });
    row->addWidget(status);
    row->addWidget(profiles);
    row->addStretch(1);
    card->addContent(row);
    auto* help = new ToneLabel(
        QStringLiteral(
            "Shows whether this Mac is enrolled through Automated Device Enrollment, whether the enrollment "
            "is user approved, and the device management server. macOS has no supported command to force "
            "a check-in from the Mac. Send a blank push from the server instead."),
        Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    card->addContent(help);
    addContent(card);
    m_controls->output()->setObjectName(QStringLiteral("enrollment.output"));
    addContent(m_controls->output());
    // Takes up the spare height, so the card and the output stay at the top.
    contentLayout()->addStretch(1);
}

// The command appears twice, once as display text and once as path and separate arguments, so a
// change to one needs the same change in the other.
void EnrollmentPage::readStatus() {
    m_controls->run({{QStringLiteral("profiles status -type enrollment"),
                      QStringLiteral("/usr/bin/profiles"),
                      {QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")}}},
                    true);
}

// The extra true inside the entry marks the command as one that runs as root; readStatus leaves it
// out.
void EnrollmentPage::readProfiles() {
    m_controls->run({{QStringLiteral("profiles list -all"),
                      QStringLiteral("/usr/bin/profiles"),
                      {QStringLiteral("list"), QStringLiteral("-all")},
                      true}});
}
