// The Jamf tools: Jamf Connect and Jamf Protect.
#include "Gallery.h"
#include "GalleryRunner.h"

#include "tools/jamf/JamfConnectCheck.h"
#include "tools/jamf/JamfConnectPage.h"
#include "tools/jamf/JamfProtectCheck.h"
#include "tools/jamf/JamfProtectPage.h"
#include "widgets/ToolContext.h"

#include <QCoro/QCoroTask>

namespace {

QWidget* jamfProtect(bool checked) {
    auto* holder = new QObject;
    auto* runner = new GalleryRunner;
    QObject::connect(holder, &QObject::destroyed, [runner] { delete runner; });
    runner->answers[QStringLiteral("/usr/bin/systemextensionsctl")] = {
        QStringLiteral(
            "1 extension(s)\n--- com.apple.system_extension.endpoint_security\n"
            "enabled\tactive\tteamID\tbundleID (version)\tname\t[state]\n"
            "*\t*\t483DWKW443\tcom.jamf.protect.security-extension (5.0.1/5010)\tJamfProtect\t[activated "
            "waiting for user]\n"),
        {},
        0};
    ToolContext context;
    context.tool.id = QStringLiteral("jamfProtect");
    context.tool.title = QStringLiteral("Jamf Protect");
    context.tool.blurb = QStringLiteral("Is Jamf Protect installed, approved and protecting this Mac?");
    context.tool.symbol = QStringLiteral("shield.lefthalf.filled");
    context.tool.groupTitle = QStringLiteral("Jamf");
    context.commandRunner = runner;
    auto check = std::make_shared<JamfProtectCheck>(*runner);
    if (checked)
        QCoro::waitFor(check->run(false));
    auto* page = new JamfProtectPage(context, check);
    holder->setParent(page);
    page->setMinimumSize(1000, 800);
    return page;
}

QWidget* jamfConnect() {
    auto* holder = new QObject;
    auto* runner = new GalleryRunner;
    QObject::connect(holder, &QObject::destroyed, [runner] { delete runner; });
    runner->answers[QStringLiteral("/usr/bin/security")] = {
        QStringLiteral(
            "<plist version=\"1.0\"><dict><key>mechanisms</key><array><string>builtin:policy-banner"
            "</string><string>JamfConnectLogin:LoginUI</string></array></dict></plist>"),
        {},
        0};
    runner->answers[QStringLiteral("/usr/bin/log")] = {
        QStringLiteral(
            "Timestamp               Ty Process[PID:TID]\n"
            "2026-12-31 06:00:01.000 Df Jamf Connect[512:1a2b] [com.jamf.connect:Auth] Token refreshed\n"),
        {},
        0};
    ToolContext context;
    context.tool.id = QStringLiteral("jamfConnect");
    context.tool.title = QStringLiteral("Jamf Connect");
    context.tool.blurb = QStringLiteral("Login window, settings, launch agents and the signed-in user.");
    context.tool.symbol = QStringLiteral("person.badge.key");
    context.tool.groupTitle = QStringLiteral("Jamf");
    context.commandRunner = runner;
    auto check = std::make_shared<JamfConnectCheck>(
        *runner, JamfConnectCheck::Places{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"),
                                          QStringLiteral("alex"), 501});
    QCoro::waitFor(check->run());
    QCoro::waitFor(check->showLogs());
    auto* page = new JamfConnectPage(context, check);
    holder->setParent(page);
    page->setMinimumSize(1000, 1000);
    return page;
}

const bool registered = [] {
    Gallery::add(QStringLiteral("tool-jamfconnect"), [] { return jamfConnect(); });
    Gallery::add(QStringLiteral("tool-jamfprotect"), [] { return jamfProtect(false); });
    Gallery::add(QStringLiteral("tool-jamfprotect-checked"), [] { return jamfProtect(true); });
    return true;
}();

} // namespace
