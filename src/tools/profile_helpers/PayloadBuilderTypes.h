#pragma once

#include <QList>
#include <QString>

#include <optional>

// One application on the payload builder page.
struct AppEntry {
    QString id; // a fresh UUID text for every entry made
    QString name;
    QString bundleID;
    QString teamID; // empty when the signature names no team
    std::optional<QString> path;            // none for an entry typed in by hand
    std::optional<QString> codeRequirement; // the designated requirement, when the signature gives one

    // The entry the bundle-identifier field makes: named by the identifier itself.
    static AppEntry typedIn(const QString& bundleID);

    friend bool operator==(const AppEntry&, const AppEntry&) = default;
};

// What a privacy (TCC) service is set to for one application.
enum class Grant { unset, allow, deny, standardUser };
// "Not set", "Allow", "Deny", "Let standard user allow": also the picker labels.
QString rawValue(Grant grant);
const QList<Grant>& allGrants();

struct PPPCService {
    QString key;
    QString label;
    QList<Grant> grants; // offered besides "Not set", in the order shown
    bool deprecated27 = false;

    static const QList<PPPCService>& all();
    friend bool operator==(const PPPCService&, const PPPCService&) = default;
};

// How a managed login-item rule matches background items.
enum class LoginRuleKind { bundleID, bundlePrefix, teamID, label, labelPrefix };
// The "RuleType" the payload carries: "BundleIdentifier", "BundleIdentifierPrefix", ...
QString rawValue(LoginRuleKind kind);
QString title(LoginRuleKind kind);
const QList<LoginRuleKind>& allLoginRuleKinds();

// The two selectors of the payload builder page.
namespace PayloadBuilder {

enum class Kind { pppc, loginItems, notifications };
// "PPPC", "Login Items", "Notifications"
QString rawValue(Kind kind);
const QList<Kind>& allKinds();

enum class OutputFormat { profile, declaration };
// "Profile (.mobileconfig)", "Declaration (DDM)"
QString rawValue(OutputFormat format);
const QList<OutputFormat>& allOutputFormats();

} // namespace PayloadBuilder
