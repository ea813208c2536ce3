#include "platform/CrashBackend.h"
#include "platform/LocalCrashBackend.h"

#include <gtest/gtest.h>

namespace {

CrashEvent eventWithEveryText(const QString& text) {
    CrashEvent e;
    e.message = text;
    e.logger = text;
    e.transaction = text;
    e.exceptions = {CrashException{text, text, {CrashFrame{text, text, text}}}};
    e.breadcrumbs = {CrashBreadcrumb{text, text, {{QStringLiteral("k"), text}}}};
    e.tags = {{QStringLiteral("t"), text}};
    e.extra = {{QStringLiteral("x"), text}};
    return e;
}

} // namespace

TEST(CrashEvent, ForEachTextReachesEveryTextButUserAndServerName) {
    CrashEvent e = eventWithEveryText(QStringLiteral("a"));
    e.user = CrashUser{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")};
    e.serverName = QStringLiteral("a");
    int visited = 0;
    e.forEachText([&](QString& text) {
        EXPECT_EQ(text, QStringLiteral("a"));
        text = QStringLiteral("b");
        ++visited;
    });
    EXPECT_EQ(visited, 13);
    const CrashEvent expected = eventWithEveryText(QStringLiteral("b"));
    EXPECT_EQ(e.message, expected.message);
    EXPECT_EQ(e.exceptions.first().frames.first().file, QStringLiteral("b"));
    EXPECT_EQ(e.breadcrumbs.first().data.value(QStringLiteral("k")), QStringLiteral("b"));
    EXPECT_EQ(e.tags, expected.tags);
    EXPECT_EQ(e.extra, expected.extra);
    EXPECT_EQ(e.serverName, QStringLiteral("a"));
    EXPECT_EQ(e.user->username, QStringLiteral("a"));
}

TEST(CrashEvent, AnEventWithoutMessageKeepsNone) {
    CrashEvent e;
    e.forEachText([](QString& text) { text = QStringLiteral("x"); });
    EXPECT_FALSE(e.message.has_value());
}

TEST(LocalCrashBackend, RecordsOnlyWhileStartedAndThroughTheHook) {
    LocalCrashBackend backend;
    CrashEvent event;
    event.message = QStringLiteral("before start");
    backend.capture(event);
    EXPECT_TRUE(backend.recorded().isEmpty());

    CrashOptions options;
    options.beforeSend = [](CrashEvent e) {
        e.serverName = QStringLiteral("hooked");
        return e;
    };
    backend.start(options);
    EXPECT_TRUE(backend.isStarted());
    event.message = QStringLiteral("while started");
    backend.capture(event);
    ASSERT_EQ(backend.recorded().size(), 1);
    EXPECT_EQ(backend.recorded().first().serverName, QStringLiteral("hooked"));

    backend.close();
    backend.close(); // closing twice is harmless
    backend.capture(event);
    EXPECT_FALSE(backend.isStarted());
    EXPECT_EQ(backend.recorded().size(), 1);
}

TEST(CrashBackend, SharedIsTheLocalBackendUnlessReplaced) {
    EXPECT_NE(dynamic_cast<LocalCrashBackend*>(&CrashBackend::shared()), nullptr);
}
