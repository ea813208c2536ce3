// Starts the stand-in Jamf Pro and Jamf Platform servers on 127.0.0.1 with the sample
// inventory and prints what to enter in the application; runs until interrupted.
#include "support/JamfProStubServer.h"
#include "support/JamfSampleInventory.h"
#include "support/PlatformStubServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Text that is no number, a negative one or one too large for uint clears ok and yields 0. The
// range is tested before narrowing, since quint16 would turn 70000 into 4464. Each call overwrites
// ok, so the caller keeps one flag per option and tests both afterwards.
quint16 portOption(const QCommandLineParser& parser, const QCommandLineOption& option, bool& ok) {
    const uint port = parser.value(option).toUInt(&ok);
    ok = ok && port <= 65535;
    return quint16(port);
}

} // namespace

int main(int argc, char** argv) {
    // Drawing the sample icons needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it;
    // a value already in the environment wins.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jamf_standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in Jamf Pro and Jamf Platform servers on 127.0.0.1 with a sample inventory."));
    parser.addHelpOption();
    const QCommandLineOption jamfPort(QStringLiteral("jamf-port"),
                                      QStringLiteral("Port of the Jamf Pro stand-in (0: any free port)."),
                                      QStringLiteral("port"), QStringLiteral("18460"));
    const QCommandLineOption platformPort(
        QStringLiteral("platform-port"),
        QStringLiteral("Port of the Jamf Platform stand-in (0: any free port)."), QStringLiteral("port"),
        QStringLiteral("18461"));
    parser.addOption(jamfPort);
    parser.addOption(platformPort);
    // On --help or an unknown option this prints its text and ends the process, so no server is
    // started.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const quint16 proPort = portOption(parser, jamfPort, ok);
    bool platformOk = false;
    const quint16 gatewayPort = portOption(parser, platformPort, platformOk);
    if (!ok || !platformOk) {
        err << "A port is a number from 0 to 65535.\n";
        return 2;
    }

    JamfProStubServer pro;
    PlatformStubServer platform;
    // The platform server is tried only once the first one listens. A nonzero pro.port() therefore
    // means the second failed, and the message names gatewayPort; otherwise it names proPort.
    if (!pro.listen(proPort) || !platform.listen(gatewayPort)) {
        err << "Could not listen on 127.0.0.1 port " << (pro.port() ? gatewayPort : proPort)
            << ": it is taken. Choose others with --jamf-port and --platform-port (0 for any).\n";
        return 1;
    }
    JamfSampleInventory::fill(pro);
    JamfSampleInventory::fill(platform);
    // The lambda holds out by reference. The stream is declared before both servers, so it is
    // destroyed after them. Flushing after each request makes the line appear at once, even when
    // the output is piped and would otherwise sit in the buffer.
    QObject::connect(&pro, &StubHttpServer::received, [&](const StubRequest& r) {
        out << "Jamf Pro      " << r.method << ' ' << r.target << '\n';
        out.flush();
    });
    QObject::connect(&platform, &StubHttpServer::received, [&](const StubRequest& r) {
        out << "Jamf Platform " << r.method << ' ' << r.target << '\n';
        out.flush();
    });

    // The addresses are asked of the servers after listen() because with port 0 the number is
    // known only then.
    out << "Jamf Pro stand-in (Settings > Jamf Pro Connections, or the Icon Uploader's card):\n"
        << "  Server:        " << pro.baseURL() << '\n'
        << "  Client ID:     " << pro.clientID << '\n'
        << "  Client secret: " << pro.clientSecret << '\n'
        << "  Try Computer Lookup with \"Lab\" or an empty search; Lab-MBP-01 has LAPS accounts and a\n"
        << "  FileVault key, Lab-MBA-02 has no key.\n\n"
        << "Jamf Platform stand-in (the blueprint tools' connection card):\n"
        << "  Address:        " << platform.baseURL() << '\n'
        << "  Client ID:      " << platform.clientID << '\n'
        << "  Client secret:  " << platform.clientSecret << '\n'
        << "  Environment ID: " << platform.environmentID << '\n'
        << "  The application asks the regional host unless it was configured with\n"
        << "  -DTESSELLON_PLATFORM_BASE_URL=" << platform.baseURL() << " (a developer build setting).\n\n"
        << "Tokens last an hour. Requests are listed below; Ctrl+C ends both servers.\n";
    out.flush();

    // Ctrl+C ends the process, and both servers with it: they hold nothing to save.
    return app.exec();
}
