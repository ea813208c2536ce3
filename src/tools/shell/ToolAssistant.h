#pragma once

#include "Tool.h"

#include "platform/LanguageModel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// The palette's helper that asks the on-device language model which tools fit
// a problem described in plain words. Each palette owns one for its life; the
// last question asked owns `state`, whatever order the answers come back in.
// Used on the GUI thread.
class ToolAssistant : public QObject {
    Q_OBJECT
public:
    struct Suggestion {
        Tool tool;
        QString reason;
        friend bool operator==(const Suggestion&, const Suggestion&) = default;
    };

    // Nothing to show, a question with the model, its picks (maybe none), or
    // why asking failed.
    struct State {
        enum Kind { idle, thinking, answered, failed };
        Kind kind = idle;
        QList<Suggestion> suggestions; // answered
        QString message;               // failed

        static State answeredWith(QList<Suggestion> suggestions) {
            return {answered, std::move(suggestions), {}};
        }
        static State failedWith(QString message) { return {failed, {}, std::move(message)}; }
        friend bool operator==(const State&, const State&) = default;
    };

    explicit ToolAssistant(LanguageModel& model, QObject* parent = nullptr);
    ~ToolAssistant() override;

    const State& state() const { return m_state; }
    const QString& asked() const { return m_asked; }
    bool isWarm() const { return m_warm != nullptr; }

    // Why the model cannot be asked now, in one sentence; none when it can.
    static std::optional<QString> unavailableReason(const LanguageModel& model);
    std::optional<QString> unavailableReason() const { return unavailableReason(m_model); }

    // Makes and pre-warms the session for the next question, when the model is
    // available and none waits yet.
    void prepare();
    // Asks about `text` unless it is the question asked last; a search term,
    // or an unavailable model, leaves the state idle.
    QCoro::Task<void> ask(QString text);
    // Back to the start: nothing asked, idle. An answer still on its way is dropped.
    void reset();

signals:
    void stateChanged();

private:
    void setState(State state);
    std::unique_ptr<LanguageModelSession> takeSession();

    LanguageModel& m_model;
    State m_state;
    QString m_asked;
    std::unique_ptr<LanguageModelSession> m_warm;
};
