#include "ToolAssistant.h"

#include "ToolAsk.h"
#include "ToolPicks.h"

#include "model/UserFacingError.h"

#include <QHash>
#include <QPointer>

namespace {
const QString promptPrefix = QStringLiteral("Technician: ");
}

ToolAssistant::ToolAssistant(LanguageModel& model, QObject* parent) : QObject(parent), m_model(model) {}

ToolAssistant::~ToolAssistant() = default;

std::optional<QString> ToolAssistant::unavailableReason(const LanguageModel& model) {
    using A = LanguageModel::Availability;
    switch (model.availability()) {
    case A::available:
        return std::nullopt;
    case A::systemTooOld:
        return QStringLiteral("Plain-language search needs macOS 27. Search matches words instead.");
    case A::deviceNotEligible:
        return QStringLiteral("This Mac can't run Apple Intelligence, so search matches words instead.");
    case A::appleIntelligenceNotEnabled:
        return QStringLiteral("Turn on Apple Intelligence in System Settings to search in plain language.");
    case A::modelNotReady:
        return QStringLiteral(
            "Apple Intelligence is still downloading. Search matches words until it's ready.");
    case A::unavailable:
        break;
    }
    return QStringLiteral("Apple Intelligence isn't available right now, so search matches words instead.");
}

void ToolAssistant::prepare() {
    if (unavailableReason() || m_warm)
        return;
    m_warm = m_model.makeSession(ToolAsk::instructions());
    if (m_warm)
        m_warm->prewarm(promptPrefix);
}

std::unique_ptr<LanguageModelSession> ToolAssistant::takeSession() {
    // A session serves one question, so nothing carries over between them.
    if (m_warm)
        return std::move(m_warm);
    return m_model.makeSession(ToolAsk::instructions());
}

void ToolAssistant::setState(State state) {
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

void ToolAssistant::reset() {
    m_asked.clear();
    setState({});
}

QCoro::Task<void> ToolAssistant::ask(QString text) {
    const QString question = text.trimmed();
    if (question == m_asked)
        co_return;
    m_asked = question;
    if (!ToolAsk::isPlainLanguage(question) || unavailableReason()) {
        setState({});
        co_return;
    }
    setState({State::thinking, {}, {}});

    // The session stays with this question until its answer is in, even when
    // the palette that owns the assistant has closed by then.
    std::unique_ptr<LanguageModelSession> session = takeSession();
    QPointer<ToolAssistant> self(this);
    std::optional<ToolPicks> picks;
    QString failure;
    if (!session) {
        failure = QStringLiteral("The model could not start a session.");
    } else {
        try {
            const QJsonObject content =
                co_await session->respond(promptPrefix + question, ToolPicks::schema(), true);
            picks = ToolPicks::fromContent(content);
            if (!picks)
                failure = QStringLiteral("The answer did not fit the expected form.");
        } catch (const std::exception& error) {
            failure = userFacingText(error);
        }
    }
    if (!self)
        co_return;
    prepare();
    // A newer question owns the state; this answer or failure is dropped.
    if (m_asked != question)
        co_return;
    if (!picks) {
        setState(State::failedWith(QStringLiteral("Couldn't ask Apple Intelligence: ") + failure));
        co_return;
    }
    QHash<QString, QString> reasons;
    QStringList ids;
    for (const ToolPick& pick : picks->picks) {
        ids.append(pick.id);
        if (!reasons.contains(pick.id))
            reasons.insert(pick.id, pick.reason);
    }
    QList<Suggestion> suggestions;
    for (Tool tool : ToolAsk::tools(ids))
        suggestions.append({tool, reasons.value(tool.rawValue())});
    setState(State::answeredWith(std::move(suggestions)));
}
