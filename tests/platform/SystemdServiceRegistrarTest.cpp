#include "platform/SystemdServiceRegistrar.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using Status = ServiceRegistrar::Status;

namespace {

struct SystemdRoot {
    SystemdRoot() {
        QDir().mkpath(dir.filePath(QStringLiteral("etc/systemd/system/sockets.target.wants")));
        QDir().mkpath(dir.filePath(QStringLiteral("lib/systemd/system")));
    }
    QString unitFile() const {
        return dir.filePath(QStringLiteral("lib/systemd/system/com.brisvale.Plumora.Helper.socket"));
    }
    QString wantsLink() const {
        return dir.filePath(
            QStringLiteral("etc/systemd/system/sockets.target.wants/com.brisvale.Plumora.Helper.socket"));
    }
    void installUnit() const {
        QFile f(unitFile());
        f.open(QIODevice::WriteOnly);
    }
    QTemporaryDir dir;
};

QStringList script(const QString& line) {
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), line};
}

} // namespace

TEST(SystemdServiceRegistrar, StatusFollowsTheUnitFiles) {
    SystemdRoot root;
    SystemdServiceRegistrar registrar(root.dir.path(), script(QStringLiteral("true")));
    EXPECT_EQ(registrar.status(), Status::notFound);
    root.installUnit();
    EXPECT_EQ(registrar.status(), Status::notRegistered);
    ASSERT_TRUE(QFile::link(root.unitFile(), root.wantsLink()));
    EXPECT_EQ(registrar.status(), Status::enabled);
    EXPECT_EQ(SystemdServiceRegistrar::defaultEnableCommand(),
              (QStringList{"/usr/bin/pkexec", "/usr/bin/systemctl", "enable", "--now",
                           "com.brisvale.Plumora.Helper.socket"}));
}

TEST(SystemdServiceRegistrar, RegistrationAwaitsTheAdministrator) {
    SystemdRoot root;
    root.installUnit();
    SystemdServiceRegistrar registrar(
        root.dir.path(),
        script(QStringLiteral("sleep 0.3; ln -s %1 %2").arg(root.unitFile(), root.wantsLink())));
    QSignalSpy failures(&registrar, &ServiceRegistrar::registrationFailed);
    EXPECT_FALSE(registrar.registerService());
    EXPECT_EQ(registrar.status(), Status::requiresApproval);
    EXPECT_FALSE(registrar.registerService()) << "a second request while one waits asks nothing new";
    for (int i = 0; i < 200 && registrar.status() != Status::enabled; ++i)
        QTest::qWait(10);
    EXPECT_EQ(registrar.status(), Status::enabled);
    EXPECT_EQ(failures.count(), 0);
}

TEST(SystemdServiceRegistrar, ReportsFailures) {
    SystemdRoot root;
    root.installUnit();
    {
        SystemdServiceRegistrar missing(root.dir.path(), {QStringLiteral("/nonexistent/pkexec")});
        const auto why = missing.registerService();
        ASSERT_TRUE(why);
        // Said as what to install, not as a start failure with execvp's words.
        EXPECT_EQ(*why,
                  QStringLiteral("/nonexistent/pkexec isn't installed, so no administrator can be asked. "
                                 "Install the pkexec package, or turn the helper on yourself with: sudo "
                                 "systemctl enable --now com.brisvale.Plumora.Helper.socket"));
        EXPECT_FALSE(why->contains(QStringLiteral("execvp")));
        EXPECT_EQ(missing.status(), Status::notRegistered);
    }
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"exit 126", "The administrator prompt was dismissed."},
        {"exit 127", "Turning on the helper was not authorised."},
        {"echo 'Unit not found.'; exit 1", "Turning on the helper failed (status 1). Unit not found."},
    };
    for (const auto& c : cases) {
        SystemdServiceRegistrar registrar(root.dir.path(), script(QString::fromUtf8(c.line)));
        QSignalSpy failures(&registrar, &ServiceRegistrar::registrationFailed);
        EXPECT_FALSE(registrar.registerService());
        ASSERT_TRUE(failures.wait(5000)) << c.line;
        EXPECT_EQ(failures.first().first().toString(), QString::fromUtf8(c.message));
        EXPECT_EQ(registrar.status(), Status::notRegistered);
    }
}

TEST(SystemdServiceRegistrar, TheGuideSaysHowToTurnTheHelperOnHereAndWhatIsMissing) {
    SystemdRoot root;
    SystemdServiceRegistrar registrar(root.dir.path(), {QStringLiteral("/nonexistent/pkexec")});
    ServiceRegistrar::ApprovalGuide guide = registrar.approvalGuide();
    EXPECT_EQ(guide.approveTitle, QStringLiteral("Turn On Helper"));
    QStringList lines;
    for (const ServiceRegistrar::Instruction& step : guide.steps)
        lines << step.text << step.command;
    const QString steps = lines.join(u'\n');
    for (const char* part :
         {"cmake --install", "tessellon-admin",
          "pkexec systemctl enable --now com.brisvale.Plumora.Helper.socket", "pkexec package"})
        EXPECT_TRUE(steps.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(steps.contains(QStringLiteral("Login Items")));
    // No unit installed: that is what is missing first, and registering says the same.
    ASSERT_FALSE(guide.missing.isEmpty());
    EXPECT_TRUE(
        guide.missing.first().text.startsWith(QStringLiteral("The helper isn't installed on this computer. "
                                                             "Install Tessellon with cmake --install")))
        << guide.missing.first().text.toStdString();
    EXPECT_EQ(registrar.registerService().value_or(QString()).left(40), guide.missing.first().text.left(40));
    EXPECT_EQ(registrar.statusText(registrar.status()), QStringLiteral("Not installed on this computer"));

    root.installUnit();
    guide = registrar.approvalGuide();
    ASSERT_FALSE(guide.missing.isEmpty());
    EXPECT_TRUE(guide.missing.first().text.contains(QStringLiteral("Install the pkexec package")));
    EXPECT_EQ(guide.missing.first().command,
              QStringLiteral("sudo systemctl enable --now com.brisvale.Plumora.Helper.socket"));
    // Asked to register anyway, it says the same, the command in its words.
    EXPECT_EQ(registrar.registerService(), guide.missing.first().text + u' ' + guide.missing.first().command);
    EXPECT_EQ(registrar.statusText(registrar.status()), QStringLiteral("Installed, not turned on yet"));

    // With the unit and a working enable command, nothing is missing for root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the group check applies to this account";
    SystemdServiceRegistrar ready(root.dir.path(), script(QStringLiteral("true")));
    EXPECT_TRUE(ready.approvalGuide().missing.isEmpty());
}
