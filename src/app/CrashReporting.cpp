#include "app/CrashReporting.h"

#include "platform/BundleInfo.h"
#include "platform/CrashBackend.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"

#ifndef TESSELLON_CRASH_CHANNEL
#define TESSELLON_CRASH_CHANNEL "public"
#endif
#ifndef TESSELLON_CRASH_REPORTS_ADDRESS
#define TESSELLON_CRASH_REPORTS_ADDRESS ""
#endif

namespace {

bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-';
}

} // namespace

namespace CrashReporting {

QString buildChannel() {
    return QStringLiteral(TESSELLON_CRASH_CHANNEL);
}

std::optional<bool> choice(const UserDefaults& defaults) {
    return choice(defaults, buildChannel());
}

std::optional<bool> choice(const UserDefaults& defaults, const QString& channel) {
    if (const auto stored = Defaults::sendCrashReports.stored(defaults))
        return stored;
    if (channel == QLatin1String("coreb"))
        return true;
    return std::nullopt;
}

std::optional<QString> answer(bool send) {
    const bool stored = Defaults::sendCrashReports.set(send);
    if (send)
        start();
    else
        close();
    if (stored)
        return std::nullopt;
    return QStringLiteral("Your answer couldn't be saved (") + UserDefaults::standard().saveProblem() +
           QStringLiteral("), so it holds only until Tessellon quits.");
}

void start() {
    if (qEnvironmentVariableIsSet("XCTestConfigurationFilePath"))
        return;
    if (choice(UserDefaults::standard()) != true)
        return;
    CrashBackend::shared().start(options());
    if (qEnvironmentVariable(crashTestVariable.toUtf8().constData()) == QLatin1String("1"))
        CrashBackend::shared().crash();
}

void close() {
    CrashBackend::shared().close();
}

CrashOptions options() {
    CrashOptions o;
    o.serviceAddress = QStringLiteral(TESSELLON_CRASH_REPORTS_ADDRESS);
    o.releaseName = releaseName(BundleInfo::main());
    o.environment = buildChannel();
    o.sendDefaultPersonalData = false;
    o.installCrashHandler = true;
    o.trackAppHangs = false;
    o.attachStackTraces = true;
    o.tracesSampleRate = 0.0;
    o.beforeSend = [](CrashEvent event) { return scrub(std::move(event)); };
    return o;
}

QString releaseName(const std::optional<ConfigDict>& info) {
    return QStringLiteral("com.brisvale.Plumora@") +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleShortVersionString")) + u'+' +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleVersion"));
}

CrashEvent scrub(CrashEvent event) {
    return scrub(std::move(event), qEnvironmentVariable("HOME"));
}

CrashEvent scrub(CrashEvent event, const QString& home) {
    event.user.reset();
    event.serverName.clear();
    event.forEachText([&home](QString& text) { text = replaceHome(text, home); });
    return event;
}

QString replaceHome(const QString& text, const QString& home) {
    QString folder = home;
    while (folder.endsWith(u'/'))
        folder.chop(1);
    // "/" (or only slashes) would turn every path into "~…"; an empty HOME names nothing.
    if (folder.isEmpty() || text.isEmpty())
        return text;

    QString out;
    qsizetype from = 0;
    while (true) {
        qsizetype at = text.indexOf(folder, from);
        // Skip matches inside a longer name (/Users/admin in /Users/administrator).
        while (at >= 0) {
            const qsizetype after = at + folder.size();
            const bool startsClean = at == 0 || !isNameCharacter(text.at(at - 1));
            const bool endsClean = after == text.size() || !isNameCharacter(text.at(after));
            if (startsClean && endsClean)
                break;
            at = text.indexOf(folder, at + 1);
        }
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += u'~';
        from = at + folder.size();
    }
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

} // namespace CrashReporting
