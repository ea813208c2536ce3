#include "LoginRuleKind.h"

QString rawValue(LoginRuleKind kind) {
    switch (kind) {
    case LoginRuleKind::bundleID:
        return QStringLiteral("BundleIdentifier");
    case LoginRuleKind::bundlePrefix:
        return QStringLiteral("BundleIdentifierPrefix");
    case LoginRuleKind::teamID:
        return QStringLiteral("TeamIdentifier");
    case LoginRuleKind::label:
        return QStringLiteral("Label");
    case LoginRuleKind::labelPrefix:
        return QStringLiteral("LabelPrefix");
    }
    return {};
}

QString title(LoginRuleKind kind) {
    switch (kind) {
    case LoginRuleKind::bundleID:
        return QStringLiteral("Bundle ID");
    case LoginRuleKind::bundlePrefix:
        return QStringLiteral("Bundle ID prefix");
    case LoginRuleKind::teamID:
        return QStringLiteral("Team ID");
    case LoginRuleKind::label:
        return QStringLiteral("Label");
    case LoginRuleKind::labelPrefix:
        return QStringLiteral("Label prefix");
    }
    return {};
}

const QList<LoginRuleKind>& allLoginRuleKinds() {
    static const QList<LoginRuleKind> kinds{LoginRuleKind::bundleID, LoginRuleKind::bundlePrefix,
                                            LoginRuleKind::teamID, LoginRuleKind::label,
                                            LoginRuleKind::labelPrefix};
    return kinds;
}
