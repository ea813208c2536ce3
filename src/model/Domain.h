#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three outside tools' preference domains. The raw texts are stored data
// (project files, exported profiles, preference domains): never change them.
enum class Domain { setupManager, setupChecklist, welcome };

QString rawValue(Domain domain);
// The name the user reads: "Setup Manager", "Setup Checklist", "Welcome".
QString domainTitle(Domain domain);
std::optional<Domain> domainFromRaw(const QString& raw);
const QList<Domain>& allDomains();
inline QString domainId(Domain domain) {
    return rawValue(domain);
}
inline size_t qHash(Domain d, size_t seed = 0) {
    return ::qHash(int(d), seed);
}
