#pragma once

#include <QList>
#include <QString>

// How a managed login-item rule matches background items.
enum class LoginRuleKind { bundleID, bundlePrefix, teamID, label, labelPrefix };
// The "RuleType" the payload carries: "BundleIdentifier", "BundleIdentifierPrefix", ...
QString rawValue(LoginRuleKind kind);
QString title(LoginRuleKind kind);
const QList<LoginRuleKind>& allLoginRuleKinds();
