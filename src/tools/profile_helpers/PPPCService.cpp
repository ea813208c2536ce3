#include "PPPCService.h"

const QList<PPPCService>& PPPCService::all() {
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
