#include "app/CrashReportsQuestion.h"

#include "app/CrashReporting.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/UserDefaults.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

CrashReportsQuestion::CrashReportsQuestion(std::function<void()> done, QWidget* parent)
    : QDialog(parent), m_done(std::move(done)) {
    setObjectName(QStringLiteral("crashReports.question"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::Sheet, true);
    setFixedWidth(440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new ToneLabel(QStringLiteral("Send crash reports to Brisvale?"),
                                Tokens::system(18, QFont::Bold), ToneLabel::primary(), this);
    auto* text = new ToneLabel(
        QStringLiteral("If Tessellon crashes, it can send the crash to Brisvale so we can fix it. "
                       "That's what crashed, the app version and the macOS version. No names, files "
                       "or Jamf data. You can change this in Settings."),
        Tokens::field(), ToneLabel::secondary(), this);
    text->setWordWrap(true);
    text->setFixedWidth(440 - 44);
    layout->addWidget(title);
    layout->addWidget(text);

    m_problem = new ToneLabel(QString(), Tokens::field(), ToneLabel::fixed(Tokens::error()), this);
    m_problem->setObjectName(QStringLiteral("crashReports.problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setFixedWidth(440 - 44);
    m_problem->hide();
    layout->addWidget(m_problem);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* dontSend = new LookButton(QStringLiteral("Don't Send"), LookButton::Style::bordered);
    dontSend->setObjectName(QStringLiteral("crashReports.dontSend"));
    auto* send = new LookButton(QStringLiteral("Send Crash Reports"), LookButton::Style::prominent);
    send->setObjectName(QStringLiteral("crashReports.send"));
    send->setDefault(true);
    send->setAutoDefault(true);
    dontSend->setAutoDefault(false);
    row->addWidget(dontSend);
    row->addWidget(send);
    layout->addLayout(row);

    connect(dontSend, &QPushButton::clicked, this, [this] { answer(false); });
    connect(send, &QPushButton::clicked, this, [this] { answer(true); });
}

QDialog* CrashReportsQuestion::askIfUndecided(QWidget* window) {
    if (CrashReporting::choice(UserDefaults::standard()).has_value())
        return nullptr;
    // The sheet closes itself once the answer is stored.
    return new CrashReportsQuestion({}, window);
}

void CrashReportsQuestion::answer(bool send) {
    if (m_answered)
        return;
    // An answer the settings couldn't keep is said here, and the sheet stays for another try.
    if (const std::optional<QString> problem = CrashReporting::answer(send)) {
        m_problem->setText(*problem);
        m_problem->show();
        return;
    }
    m_answered = true;
    if (m_done)
        m_done();
    // The presenter normally closes the sheet from `done`; make sure it goes either way.
    if (isVisible())
        QDialog::done(send ? Accepted : Rejected);
}

void CrashReportsQuestion::reject() {
    // Once told that the answer isn't kept, the user may still put the sheet away.
    if (m_problem->isVisible()) {
        m_answered = true;
        if (m_done)
            m_done();
        QDialog::reject();
        return;
    }
    answer(false);
}

void CrashReportsQuestion::closeEvent(QCloseEvent* event) {
    if (!m_answered && !m_problem->isVisible()) {
        answer(false);
        if (!m_answered) {
            event->ignore(); // the sheet says why the answer wasn't kept
            return;
        }
    }
    QDialog::closeEvent(event);
}
