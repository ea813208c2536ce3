#pragma once

#include "model/Domain.h"

#include <QString>
#include <QUuid>

#include <optional>

// One finding of the preflight checks. itemIndex counts the dictionary
// elements of the domain's action or step list.
struct PreflightIssue {
    enum class Level { info = 0, warn = 1, error = 2 };

    QUuid id = QUuid::createUuid();
    Level level = Level::info;
    QString message;
    Domain domain = Domain::setupManager;
    std::optional<int> itemIndex;

    static std::optional<Level> levelFromRaw(int raw);

    friend bool operator==(const PreflightIssue&, const PreflightIssue&) = default;
};

size_t qHash(const PreflightIssue& issue, size_t seed = 0);
