#include "Domain.h"

QString rawValue(Domain domain) {
    switch (domain) {
    case Domain::setupManager:
        return QStringLiteral("com.jamf.setupmanager");
    case Domain::setupChecklist:
        return QStringLiteral("com.jamf.setupchecklist");
    case Domain::welcome:
        return QStringLiteral("com.jamf.setup.welcome");
    }
    return {};
}

QString domainTitle(Domain domain) {
    switch (domain) {
    case Domain::setupManager:
        return QStringLiteral("Setup Manager");
    case Domain::setupChecklist:
        return QStringLiteral("Setup Checklist");
    case Domain::welcome:
        break;
    }
    return QStringLiteral("Welcome");
}

std::optional<Domain> domainFromRaw(const QString& raw) {
    for (Domain d : allDomains())
        if (rawValue(d) == raw)
            return d;
    return std::nullopt;
}

const QList<Domain>& allDomains() {
    static const QList<Domain> all{Domain::setupManager, Domain::setupChecklist, Domain::welcome};
    return all;
}
