#include "PayloadBuilderTypes.h"

#include "model/Uuid.h"

AppEntry AppEntry::typedIn(const QString& bundleID)
{
    return AppEntry{Uuid::make(), bundleID, bundleID, QString(), std::nullopt, std::nullopt};
}

QString rawValue(Grant grant)
{
    switch (grant) {
    case Grant::unset: return QStringLiteral("Not set");
    case Grant::allow: return QStringLiteral("Allow");
    case Grant::deny: return QStringLiteral("Deny");
    case Grant::standardUser: return QStringLiteral("Let standard user allow");
    }
    return {};
}

const QList<Grant>& allGrants()
{
    static const QList<Grant> grants{Grant::unset, Grant::allow, Grant::deny, Grant::standardUser};
    return grants;
}

const QList<PPPCService>& PPPCService::all()
{
    const QList<Grant> allowDeny{Grant::allow, Grant::deny};
    const QList<Grant> denyOrUser{Grant::deny, Grant::standardUser};
    static const QList<PPPCService> services{
        {"SystemPolicyAllFiles", "Full Disk Access", allowDeny, false},
        {"SystemPolicySysAdminFiles", "Administrator files", allowDeny, false},
        {"SystemPolicyDesktopFolder", "Desktop folder", allowDeny, false},
        {"SystemPolicyDocumentsFolder", "Documents folder", allowDeny, false},
        {"SystemPolicyDownloadsFolder", "Downloads folder", allowDeny, false},
        {"SystemPolicyNetworkVolumes", "Network volumes", allowDeny, false},
        {"SystemPolicyRemovableVolumes", "Removable volumes", allowDeny, false},
        {"SystemPolicyAppBundles", "Update or delete other apps", allowDeny, false},
        {"SystemPolicyAppData", "Data of other apps", allowDeny, false},
        {"AddressBook", "Contacts", allowDeny, false},
        {"Calendar", "Calendar", allowDeny, false},
        {"Reminders", "Reminders", allowDeny, false},
        {"Photos", "Photos", allowDeny, false},
        {"MediaLibrary", "Media and Apple Music", allowDeny, false},
        {"FileProviderPresence", "File Provider presence", allowDeny, false},
        {"PostEvent", "Send keystrokes and clicks", allowDeny, false},
        {"ListenEvent", "Input Monitoring", denyOrUser, false},
        {"ScreenCapture", "Screen Recording", denyOrUser, false},
        {"Accessibility", "Accessibility", allowDeny, true},
        {"Camera", "Camera", {Grant::deny}, true},
        {"Microphone", "Microphone", {Grant::deny}, true},
    };
    return services;
}

QString rawValue(LoginRuleKind kind)
{
    switch (kind) {
    case LoginRuleKind::bundleID: return QStringLiteral("BundleIdentifier");
    case LoginRuleKind::bundlePrefix: return QStringLiteral("BundleIdentifierPrefix");
    case LoginRuleKind::teamID: return QStringLiteral("TeamIdentifier");
    case LoginRuleKind::label: return QStringLiteral("Label");
    case LoginRuleKind::labelPrefix: return QStringLiteral("LabelPrefix");
    }
    return {};
}

QString title(LoginRuleKind kind)
{
    switch (kind) {
    case LoginRuleKind::bundleID: return QStringLiteral("Bundle ID");
    case LoginRuleKind::bundlePrefix: return QStringLiteral("Bundle ID prefix");
    case LoginRuleKind::teamID: return QStringLiteral("Team ID");
    case LoginRuleKind::label: return QStringLiteral("Label");
    case LoginRuleKind::labelPrefix: return QStringLiteral("Label prefix");
    }
    return {};
}

const QList<LoginRuleKind>& allLoginRuleKinds()
{
    static const QList<LoginRuleKind> kinds{LoginRuleKind::bundleID, LoginRuleKind::bundlePrefix, LoginRuleKind::teamID,
                                            LoginRuleKind::label, LoginRuleKind::labelPrefix};
    return kinds;
}

namespace PayloadBuilder {

QString rawValue(Kind kind)
{
    switch (kind) {
    case Kind::pppc: return QStringLiteral("PPPC");
    case Kind::loginItems: return QStringLiteral("Login Items");
    case Kind::notifications: return QStringLiteral("Notifications");
    }
    return {};
}

const QList<Kind>& allKinds()
{
    static const QList<Kind> kinds{Kind::pppc, Kind::loginItems, Kind::notifications};
    return kinds;
}

QString rawValue(OutputFormat format)
{
    switch (format) {
    case OutputFormat::profile: return QStringLiteral("Profile (.mobileconfig)");
    case OutputFormat::declaration: return QStringLiteral("Declaration (DDM)");
    }
    return {};
}

const QList<OutputFormat>& allOutputFormats()
{
    static const QList<OutputFormat> formats{OutputFormat::profile, OutputFormat::declaration};
    return formats;
}

} // namespace PayloadBuilder
