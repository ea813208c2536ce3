#include "catalog_io/PreflightIssue.h"

#include <QHashFunctions>

std::optional<PreflightIssue::Level> PreflightIssue::levelFromRaw(int raw) {
    if (raw < int(Level::info) || raw > int(Level::error))
        return std::nullopt;
    return Level(raw);
}

size_t qHash(const PreflightIssue& issue, size_t seed) {
    return qHashMulti(seed, issue.id, int(issue.level), issue.message, rawValue(issue.domain),
                      issue.itemIndex.has_value(), issue.itemIndex.value_or(0));
}
