#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

// Whether a Secret Service answers on the session bus. Under the test wrapper
// (TESSELLON_IN_TEST_SESSION=1) it must; a developer running ctest directly
// gets the keychain tests skipped instead.
inline bool secretServiceReachable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

#define REQUIRE_SECRET_SERVICE()                                                                             \
    do {                                                                                                     \
        if (!secretServiceReachable()) {                                                                     \
            if (qgetenv("TESSELLON_IN_TEST_SESSION") == "1")                                                 \
                FAIL() << "No Secret Service on the session bus, although the test wrapper should "          \
                          "have started one (scripts/with-test-services.sh).";                               \
            GTEST_SKIP() << "No Secret Service on the session bus: run the tests with "                      \
                            "scripts/with-test-services.sh to include the keychain tests.";                  \
        }                                                                                                    \
    } while (false)
