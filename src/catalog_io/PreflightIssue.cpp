#include "catalog_io/PreflightIssue.h"

#include <QHashFunctions>
#include <QRandomGenerator>

std::optional<PreflightIssue::Level> PreflightIssue::levelFromRaw(int raw) {
    if (raw < int(Level::info) || raw > int(Level::error))
        return std::nullopt;
    return Level(raw);
}

QUuid PreflightIssue::newId() {
    thread_local QRandomGenerator generator(QRandomGenerator::system()->generate());
    quint32 words[4];
    generator.fillRange(words);
    const auto byte = [&](int i) { return uchar(words[2 + i / 4] >> (8 * (i % 4))); };
    return QUuid(words[0], ushort(words[1]), ushort((words[1] >> 16 & 0x0fff) | 0x4000),
                 uchar((byte(0) & 0x3f) | 0x80), byte(1), byte(2), byte(3), byte(4), byte(5), byte(6),
                 byte(7));
}

size_t qHash(const PreflightIssue& issue, size_t seed) {
    return qHashMulti(seed, issue.id, int(issue.level), issue.message, rawValue(issue.domain),
                      issue.itemIndex.has_value(), issue.itemIndex.value_or(0));
}
