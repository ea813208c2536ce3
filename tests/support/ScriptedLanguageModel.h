#pragma once

#include "exec/Completion.h"
#include "platform/LanguageModel.h"
#include "platform/LanguageModelError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

// A language model the test answers by hand: each question waits until the
// test gives it an answer or a failure, in any order. Records the sessions it
// made, what they were warmed for and asked.
class ScriptedLanguageModel : public LanguageModel {
public:
    // An answer object, or the text of a failure.
    using Reply = std::variant<QJsonObject, QString>;

    struct Question {
        QString prompt;
        GenerationSchema schema;
        bool includeSchemaInPrompt = false;
        Completion<Reply> reply;
    };

    Availability availability() const override { return m_availability; }
    void setAvailability(Availability availability) { m_availability = availability; }

    std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) override {
        ++sessionsMade;
        lastInstructions = instructions;
        return std::make_unique<Session>(*this);
    }

    // The answer object of picks given as (identifier, reason) pairs.
    static QJsonObject picks(std::initializer_list<std::pair<const char*, const char*>> list) {
        QJsonArray array;
        for (const auto& [id, reason] : list)
            array.append(QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                                     {QStringLiteral("reason"), QString::fromUtf8(reason)}});
        return QJsonObject{{QStringLiteral("picks"), array}};
    }
    // Lets the replies that were given reach their questions.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Answers the question asked `index`-th (from 0).
    void answer(int index, const QJsonObject& content) { questions.at(index)->reply.complete(content); }
    void fail(int index, const QString& message) { questions.at(index)->reply.complete(message); }
    // Fails every question still waiting and lets the failures arrive, so no asking
    // coroutine is left suspended once the test is over.
    void failUnanswered() {
        for (const auto& question : questions)
            if (!question->reply.isComplete())
                question->reply.complete(QStringLiteral("The test ended before an answer."));
        settle();
    }

    int sessionsMade = 0;
    QString lastInstructions;
    QStringList prewarmed;
    QList<std::shared_ptr<Question>> questions;

private:
    class Session : public LanguageModelSession {
    public:
        explicit Session(ScriptedLanguageModel& model) : m_model(model) {}
        void prewarm(const QString& promptPrefix) override { m_model.prewarmed.append(promptPrefix); }
        QCoro::Task<QJsonObject> respond(QString prompt, GenerationSchema schema,
                                         bool includeSchemaInPrompt) override {
            auto question = std::make_shared<Question>();
            question->prompt = prompt;
            question->schema = schema;
            question->includeSchemaInPrompt = includeSchemaInPrompt;
            m_model.questions.append(question);
            const Reply reply = co_await question->reply;
            if (const QString* failure = std::get_if<QString>(&reply))
                throw LanguageModelError(*failure);
            co_return std::get<QJsonObject>(reply);
        }

    private:
        ScriptedLanguageModel& m_model;
    };

    Availability m_availability = Availability::available;
};
