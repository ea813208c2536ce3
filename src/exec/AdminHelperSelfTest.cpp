#include "exec/AdminHelperSelfTest.h"

#include "exec/AdminHelper.h"
#include "exec/Shell.h"
#include "model/WholeFile.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace {

// Stands in for the Mac's background-items dump: what is set to run in the background.
const QString firstCommand =
    QStringLiteral("/usr/bin/systemctl list-unit-files --state=enabled --no-pager 2>&1");
const QString longCommand = QStringLiteral("/bin/sleep 120 & /bin/sleep 121; wait");
const QString survivorCheck = QStringLiteral("/usr/bin/pgrep -f '^/bin/sleep 12[01]$' || true");

class Report {
public:
    explicit Report(QString path) : m_path(std::move(path)) {}
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }
    void write() const {
        // A report that can't be written whole is not written: its reader sees none.
        static_cast<void>(WholeFile::save(QDir::current().absoluteFilePath(m_path),
                                          QJsonDocument(m_values).toJson(QJsonDocument::Indented)));
    }

private:
    QString m_path;
    QJsonObject m_values; // sorted keys, as the report is read
};

[[noreturn]] void endProcess(int code) {
    std::fflush(nullptr);
    ::_exit(code);
}

QCoro::Task<void> sleepSeconds(int seconds) {
    QCoro::Task<void> sleep = QCoro::sleepFor(std::chrono::seconds(seconds));
    co_await std::move(sleep);
}

QCoro::Task<void> run(AdminHelper& helper, const QString& reportPathRef) {
    const QString reportPath = reportPathRef;
    Report report(reportPath);
    helper.registerHelper();

    for (int i = 0; i < 600; ++i) {
        if (helper.state() == AdminHelper::State::enabled)
            continue;
        report.set(QStringLiteral("state"),
                   QStringLiteral("waiting: ") + AdminHelper::rawValue(helper.state()));
        report.set(QStringLiteral("registerError"), helper.lastError().value_or(QString()));
        report.write();
        QCoro::Task<void> wait = sleepSeconds(1);
        co_await std::move(wait);
        helper.refresh();
    }
    report.set(QStringLiteral("state"), AdminHelper::rawValue(helper.state()));
    if (helper.state() != AdminHelper::State::enabled) {
        report.write();
        endProcess(1);
    }

    int chunks = 0;
    QCoro::Task<ShellResult> firstRun =
        Shell::runAsAdmin(helper, firstCommand, [&chunks](const QString&) { ++chunks; });
    const ShellResult first = co_await std::move(firstRun);
    QCoro::Task<void> settle = sleepSeconds(1);
    co_await std::move(settle);
    const QStringList lines = first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    report.set(QStringLiteral("status"), QString::number(first.status));
    report.set(QStringLiteral("outputChunks"), QString::number(chunks));
    report.set(QStringLiteral("outputLines"), QString::number(lines.size()));
    report.set(QStringLiteral("firstLine"), lines.isEmpty() ? QString() : lines.first());
    report.set(QStringLiteral("err"), first.err);

    QElapsedTimer elapsed;
    elapsed.start();
    QCoro::Task<ShellResult> longRun = Shell::runAsAdmin(helper, longCommand);
    QCoro::Task<void> beforeCancel = sleepSeconds(2);
    co_await std::move(beforeCancel);
    QCoro::Task<bool> cancel = helper.cancelAll();
    const bool reached = co_await std::move(cancel);
    report.set(QStringLiteral("cancelReached"), reached ? QStringLiteral("true") : QStringLiteral("false"));
    const ShellResult stopped = co_await std::move(longRun);
    report.set(QStringLiteral("cancelStatus"), QString::number(stopped.status));
    report.set(QStringLiteral("cancelSeconds"),
               QString::asprintf("%.1f", double(elapsed.elapsed()) / 1000.0));

    QCoro::Task<void> beforeCheck = sleepSeconds(2);
    co_await std::move(beforeCheck);
    QCoro::Task<ShellResult> survivorRun = Shell::runAsAdmin(helper, survivorCheck);
    const ShellResult survivors = co_await std::move(survivorRun);
    report.set(QStringLiteral("sleepsLeft"),
               survivors.out.isEmpty() ? QStringLiteral("none") : survivors.out);

    report.set(QStringLiteral("finished"), QStringLiteral("yes, no crash"));
    report.write();
    endProcess(0);
}

} // namespace

namespace AdminHelperSelfTest {

bool runIfRequested(AdminHelper& helper) {
    if (!qEnvironmentVariableIsSet("BRISVALE_HELPER_SELFTEST"))
        return false;
    const QString path = qEnvironmentVariable("BRISVALE_HELPER_SELFTEST");
    // Owns the rest of the process's life; never freed because it never returns.
    new QCoro::Task<void>(run(helper, path));
    return true;
}

} // namespace AdminHelperSelfTest
