#include "VendorLogs.h"

namespace VendorLogs {

const QList<Vendor>& vendors() {
    static const QList<Vendor> table{
        {QStringLiteral("Jamf Pro"),
         {QStringLiteral("/usr/local/jamf/bin/jamf"), QStringLiteral("/usr/local/bin/jamf")},
         QStringLiteral("jamf.log, jamf version, Jamf unified log")},
        {QStringLiteral("Iru (Kandji)"),
         {QStringLiteral("/usr/local/bin/kandji")},
         QStringLiteral("Iru agent unified log (io.kandji)")},
        {QStringLiteral("Microsoft Intune"),
         {QStringLiteral("/Library/Intune/Microsoft Intune Agent.app")},
         QStringLiteral("IntuneMDMDaemon and IntuneMDMAgent logs")},
        {QStringLiteral("Addigy"),
         {QStringLiteral("/Library/Addigy/go-agent")},
         QStringLiteral("agent.log, policier.log and the rest of /Library/Addigy/logs")},
        {QStringLiteral("Mosyle"),
         {QStringLiteral("/Library/Application Support/Mosyle")},
         QStringLiteral("Mosyle agent unified log, its launchd job logs and any .log in its folder")},
        {QStringLiteral("JumpCloud"),
         {QStringLiteral("/opt/jc")},
         QStringLiteral("jcagent.log, notifications log, user agent logs, JumpCloud unified log")},
    };
    return table;
}

QList<Vendor> detected(const std::function<bool(const QString&)>& exists) {
    QList<Vendor> found;
    for (const Vendor& vendor : vendors())
        for (const QString& path : vendor.detect)
            if (exists(path)) {
                found.append(vendor);
                break;
            }
    return found;
}

} // namespace VendorLogs
