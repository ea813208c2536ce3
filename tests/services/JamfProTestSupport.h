#pragma once

#include "services/JamfProError.h"
#include "support/AwaitTask.h"
#include "support/ModelPrinters.h"

// The user-facing message of the JamfProError the task fails with, or a marker
// text when it does not fail that way.
template <typename T> QString failureOf(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const JamfProError& e) {
        return e.message();
    }
    return QStringLiteral("<no JamfProError>");
}
