#pragma once

#include "GenerationSchema.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

// One conversation with the language model, made with its instructions and no
// tools. Used on the GUI thread.
class LanguageModelSession {
public:
    virtual ~LanguageModelSession() = default;

    // Loads what the model needs for prompts that begin with `promptPrefix`, so
    // the first answer comes sooner. Reports nothing.
    virtual void prewarm(const QString& promptPrefix) = 0;
    // The model's answer to `prompt`, generated into `schema` (described in the
    // prompt when asked), as an object with the schema's property names.
    // Throws LanguageModelError when the model could not answer.
    virtual QCoro::Task<QJsonObject> respond(QString prompt, GenerationSchema schema,
                                             bool includeSchemaInPrompt) = 0;
};
