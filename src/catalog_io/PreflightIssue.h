#pragma once

#include "model/Domain.h"

#include <QString>
#include <QUuid>

#include <optional>

// One finding of the preflight checks. itemIndex counts the dictionary
// elements of the domain's action or step list.
struct PreflightIssue {
    enum class Level { info = 0, warn = 1, error = 2 };

    QUuid id = newId();
    Level level = Level::info;
    QString message;
    Domain domain = Domain::setupManager;
    std::optional<int> itemIndex;

    static std::optional<Level> levelFromRaw(int raw);
    // A fresh random (version 4) id. Drawn from a generator seeded once per
    // thread, not from the system's source each time: a run over thousands of
    // actions on every change makes one per issue.
    static QUuid newId();

    friend bool operator==(const PreflightIssue&, const PreflightIssue&) = default;
};

size_t qHash(const PreflightIssue& issue, size_t seed = 0);
