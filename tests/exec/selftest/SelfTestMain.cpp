// Stands in for the application's start in the self-test's end-to-end test: it calls
// AdminHelperSelfTest::runIfRequested(AdminHelper::shared()) exactly as the application's main does, after
// pointing the shared helper client at the test's helper socket and service-manager
// folder (variables of this test program only; the application has no such switch).

#include "exec/AdminHelper.h"
#include "exec/AdminHelperSelfTest.h"
#include "platform/SystemdServiceRegistrar.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = qEnvironmentVariable("TESSELLON_TEST_SYSTEMD_ROOT");
    const QString enable = qEnvironmentVariable("TESSELLON_TEST_ENABLE_SCRIPT");
    AdminHelper::configureShared(
        std::make_unique<SystemdServiceRegistrar>(
            root, QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), enable}),
        qEnvironmentVariable("TESSELLON_TEST_HELPER_SOCKET"));

    if (!AdminHelperSelfTest::runIfRequested(AdminHelper::shared()))
        return 3; // the application would go on with its normal launch here
    return app.exec();
}
