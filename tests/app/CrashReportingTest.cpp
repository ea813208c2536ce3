#include "app/CrashReporting.h"

#include "platform/CrashBackend.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "support/RecordingCrashBackend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

class CrashReportingStart : public ::testing::Test {
protected:
    void SetUp() override {
        CrashBackend::setShared(std::make_unique<RecordingCrashBackend>(log));
        UserDefaults::standard().remove(Defaults::sendCrashReports.key());
    }
    void TearDown() override {
        CrashBackend::setShared(nullptr);
        UserDefaults::standard().remove(Defaults::sendCrashReports.key());
    }

    std::shared_ptr<RecordingCrashBackend::Log> log = std::make_shared<RecordingCrashBackend::Log>();
    ScopedEnv noTestRunner{"XCTestConfigurationFilePath", std::nullopt};
    ScopedEnv noCrashTest{"BRISVALE_CRASH_TEST", std::nullopt};
};

} // namespace

TEST(CrashReportingChoice, StoredBooleanWinsAndOnlyTheCorebChannelDefaultsToYes) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.plist")));
    EXPECT_EQ(CrashReporting::buildChannel(), QStringLiteral("public"));
    EXPECT_EQ(CrashReporting::choice(defaults), std::nullopt);
    EXPECT_EQ(CrashReporting::choice(defaults, QStringLiteral("public")), std::nullopt);
    EXPECT_EQ(CrashReporting::choice(defaults, QStringLiteral("coreb")), true);

    defaults.set(Defaults::sendCrashReports.key(), ConfigValue(QStringLiteral("yes")));
    EXPECT_EQ(CrashReporting::choice(defaults), std::nullopt) << "a text is no answer";
    defaults.set(Defaults::sendCrashReports.key(), ConfigValue(false));
    EXPECT_EQ(CrashReporting::choice(defaults), false);
    EXPECT_EQ(CrashReporting::choice(defaults, QStringLiteral("coreb")), false);
    defaults.set(Defaults::sendCrashReports.key(), ConfigValue(true));
    EXPECT_EQ(CrashReporting::choice(defaults), true);
}

TEST_F(CrashReportingStart, NothingStartsWithoutAStoredYes) {
    CrashReporting::start();
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(false));
    CrashReporting::start();
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(QStringLiteral("true")));
    CrashReporting::start();
    EXPECT_TRUE(log->starts.isEmpty());
}

TEST_F(CrashReportingStart, AStoredYesStartsWithTheOptions) {
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(true));
    CrashReporting::start();
    ASSERT_EQ(log->starts.size(), 1);
    const CrashOptions& o = log->starts.first();
    EXPECT_EQ(o.environment, QStringLiteral("public"));
    EXPECT_TRUE(o.releaseName.startsWith(QStringLiteral("com.brisvale.Plumora@")));
    EXPECT_FALSE(o.sendDefaultPersonalData);
    EXPECT_TRUE(o.installCrashHandler);
    EXPECT_FALSE(o.trackAppHangs);
    EXPECT_TRUE(o.attachStackTraces);
    EXPECT_EQ(o.tracesSampleRate, 0.0);
    ASSERT_TRUE(o.beforeSend);
    CrashEvent event;
    event.serverName = QStringLiteral("mac-of-admin");
    EXPECT_TRUE(o.beforeSend(event).serverName.isEmpty());
    EXPECT_EQ(log->crashes, 0);
}

TEST_F(CrashReportingStart, TheTestRunnerKeepsReportingOffEvenWhenEmpty) {
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(true));
    ScopedEnv runner("XCTestConfigurationFilePath", QByteArray());
    CrashReporting::start();
    EXPECT_TRUE(log->starts.isEmpty());
}

TEST_F(CrashReportingStart, OnlyTheExactValueOneForcesTheTestCrash) {
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(true));
    for (const char* value : {"true", "01", "", " 1"}) {
        ScopedEnv crash("BRISVALE_CRASH_TEST", QByteArray(value));
        CrashReporting::start();
    }
    EXPECT_EQ(log->crashes, 0);
    ScopedEnv crash("BRISVALE_CRASH_TEST", QByteArray("1"));
    CrashReporting::start();
    EXPECT_EQ(log->starts.size(), 5);
    EXPECT_EQ(log->crashes, 1);
}

TEST_F(CrashReportingStart, CloseGoesToTheBackend) {
    CrashReporting::close();
    EXPECT_EQ(log->closes, 1);
}

TEST(CrashReportingReleaseName, MissingOrNonTextValuesBecomeZero) {
    const QString prefix = QStringLiteral("com.brisvale.Plumora@");
    const ConfigDict full{{QStringLiteral("CFBundleShortVersionString"), ConfigValue(QStringLiteral("2.3"))},
                          {QStringLiteral("CFBundleVersion"), ConfigValue(QStringLiteral("41"))}};
    const ConfigDict noBuild{
        {QStringLiteral("CFBundleShortVersionString"), ConfigValue(QStringLiteral("2.3"))}};
    const ConfigDict numbers{{QStringLiteral("CFBundleShortVersionString"), ConfigValue(2.3)},
                             {QStringLiteral("CFBundleVersion"), ConfigValue(41)}};
    EXPECT_EQ(CrashReporting::releaseName(full), prefix + QStringLiteral("2.3+41"));
    EXPECT_EQ(CrashReporting::releaseName(noBuild), prefix + QStringLiteral("2.3+0"));
    EXPECT_EQ(CrashReporting::releaseName(numbers), prefix + QStringLiteral("0+0"));
    EXPECT_EQ(CrashReporting::releaseName(std::nullopt), prefix + QStringLiteral("0+0"));
}

TEST(CrashReportingScrub, HomeIsReplacedOnlyAsAWholePath) {
    const QString home = QStringLiteral("/Users/admin");
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"cannot open /Users/admin/Desktop/a.plist", "cannot open ~/Desktop/a.plist"},
        {"/Users/admin", "~"},
        {"in '/Users/admin' and /Users/admin/x", "in '~' and ~/x"},
        {"/Users/administrator/Desktop", "/Users/administrator/Desktop"},
        {"/Users/admin.old/x", "/Users/admin.old/x"},
        {"/Volumes/Data/Users/admin-2", "/Volumes/Data/Users/admin-2"},
        {"no path here", "no path here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashReporting::replaceHome(QString::fromUtf8(c.text), home), QString::fromUtf8(c.expected))
            << c.text;
    EXPECT_EQ(CrashReporting::replaceHome(QStringLiteral("/Users/admin/x"), QStringLiteral("/Users/admin/")),
              QStringLiteral("~/x"));
}

TEST(CrashReportingScrub, ARootOrEmptyHomeChangesNothing) {
    const QString text = QStringLiteral("cannot open /etc/hosts and /Users/admin/a");
    EXPECT_EQ(CrashReporting::replaceHome(text, QStringLiteral("/")), text);
    EXPECT_EQ(CrashReporting::replaceHome(text, QString()), text);
}

TEST(CrashReportingScrub, ClearsUserAndServerAndScrubsEveryText) {
    CrashEvent event;
    event.user = CrashUser{QStringLiteral("501"), QStringLiteral("admin"), {}, {}};
    event.serverName = QStringLiteral("admins-mac");
    event.message = QStringLiteral("cannot open /Users/admin/Desktop/a.plist");
    event.exceptions = {CrashException{
        QStringLiteral("SIGSEGV"),
        QStringLiteral("at /Users/admin/x"),
        {CrashFrame{QStringLiteral("f"), QStringLiteral("m"), QStringLiteral("/Users/admin/src/a.cpp")}}}};
    event.breadcrumbs = {CrashBreadcrumb{QStringLiteral("file"),
                                         QStringLiteral("read /Users/admin/b"),
                                         {{QStringLiteral("path"), QStringLiteral("/Users/admin/c")}}}};
    event.extra = {{QStringLiteral("cwd"), QStringLiteral("/Users/admin")}};

    const CrashEvent out = CrashReporting::scrub(event, QStringLiteral("/Users/admin"));
    EXPECT_FALSE(out.user.has_value());
    EXPECT_TRUE(out.serverName.isEmpty());
    EXPECT_EQ(out.message, QStringLiteral("cannot open ~/Desktop/a.plist"));
    EXPECT_EQ(out.exceptions.first().value, QStringLiteral("at ~/x"));
    EXPECT_EQ(out.exceptions.first().frames.first().file, QStringLiteral("~/src/a.cpp"));
    EXPECT_EQ(out.breadcrumbs.first().message, QStringLiteral("read ~/b"));
    EXPECT_EQ(out.breadcrumbs.first().data.value(QStringLiteral("path")), QStringLiteral("~/c"));
    EXPECT_EQ(out.extra.value(QStringLiteral("cwd")), QStringLiteral("~"));
}

TEST(CrashReportingScrub, TheHookReadsHomeAndKeepsAnEventWithoutMessage) {
    ScopedEnv home("HOME", QByteArray("/Users/admin"));
    CrashEvent event;
    event.user = CrashUser{};
    event.tags = {{QStringLiteral("dir"), QStringLiteral("/Users/admin/Library")}};
    const CrashEvent out = CrashReporting::scrub(event);
    EXPECT_FALSE(out.message.has_value());
    EXPECT_FALSE(out.user.has_value());
    EXPECT_EQ(out.tags.value(QStringLiteral("dir")), QStringLiteral("~/Library"));
}
