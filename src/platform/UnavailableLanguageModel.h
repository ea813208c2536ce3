#pragma once

#include "LanguageModel.h"

// The model of a system that has none: it is never available and makes no
// sessions.
class UnavailableLanguageModel : public LanguageModel {
public:
    Availability availability() const override { return Availability::unavailable; }
    std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) override;
};
