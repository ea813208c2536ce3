#pragma once

#include "LanguageModelSession.h"

#include <QString>

#include <memory>

// The on-device language model of the system, where the system offers one.
// Nothing asked of it leaves the machine.
class LanguageModel {
public:
    enum class Availability {
        available,
        systemTooOld,
        deviceNotEligible,
        appleIntelligenceNotEnabled,
        modelNotReady,
        unavailable, // for any other reason
    };

    virtual ~LanguageModel() = default;

    // Asked afresh on every call: whether the model can answer now.
    virtual Availability availability() const = 0;
    // A new session with no tools and these instructions; only while available.
    virtual std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) = 0;

    // The system's model. This build has none, so it is never available.
    static LanguageModel& system();
};
