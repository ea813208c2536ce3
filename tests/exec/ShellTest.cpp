#include "exec/Shell.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "support/CommandGate.h"
#include "support/ExecPrinters.h"

#include <gtest/gtest.h>

namespace {

ShellResult runNow(const QString& path, const QStringList& args) {
    return QCoro::waitFor(Shell::run(path, args));
}

ShellResult sh(const QString& script) {
    return runNow(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
}

// Descriptors of this process, leaving out the event notifiers each new worker thread's
// event dispatcher opens (the pool may add a thread at any time): pipes and files are
// what a run could leak.
int openFileDescriptors() {
    int count = 0;
    const QString fdDir = QStringLiteral("/proc/self/fd");
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (!QFile::symLinkTarget(fdDir + QLatin1Char('/') + fd).contains(QLatin1String("anon_inode")))
            ++count;
    return count;
}

// Children of this process that exist in any state, zombies included.
int childProcesses() {
    int count = 0;
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            ++count;
    }
    return count;
}

} // namespace

TEST(ShellResult, CombinedJoinsTheNonEmptyStreams) {
    const struct {
        const char* out;
        const char* err;
        const char* combined;
    } cases[] = {
        {"a\n", "", "a\n"}, {"", "b", "b"}, {"a", "b", "a\nb"}, {"a\n", "b", "a\n\nb"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        ShellResult r{QString::fromUtf8(c.out), QString::fromUtf8(c.err), 0};
        EXPECT_EQ(r.combined(), QString::fromUtf8(c.combined)) << c.out << "|" << c.err;
    }
}

TEST(ShellRun, MissingExecutableCannotBeStarted) {
    const ShellResult r = runNow(QStringLiteral("/nonexistent/tool"), {});
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("/nonexistent/tool"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("No such file"))) << r.err.toStdString();
}

TEST(ShellRun, NoShellNoPathSearch) {
    // A bare name is not looked up along PATH.
    EXPECT_EQ(runNow(QStringLiteral("true"), {}).status, -1);
    const QStringList args = {QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("$HOME"),
                              QStringLiteral("; echo no"), QStringLiteral("")};
    const ShellResult r =
        runNow(QStringLiteral("/usr/bin/printf"), QStringList{QStringLiteral("[%s]\\n")} + args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("[a b]\n[\"q\"]\n[$HOME]\n[; echo no]\n[]\n"));
}

TEST(ShellRun, StatusAndStreams) {
    const ShellResult r = sh(QStringLiteral("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, QStringLiteral("out\n"));
    EXPECT_EQ(r.err, QStringLiteral("err\n"));
    // A command ended by a signal reports the signal's number.
    EXPECT_EQ(sh(QStringLiteral("kill -TERM $$")).status, 15);
}

TEST(ShellRun, DecodesLineEndingsAndBadBytes) {
    const ShellResult r = sh(QStringLiteral("printf 'a\\r\\nb\\rc\\n\\377d\\n'"));
    EXPECT_EQ(r.out, QStringLiteral("a\nb\nc\n\uFFFDd\n"));
    EXPECT_EQ(Shell::decodeOutput(QByteArray("caf\xc3\xa9\r\n")), QStringLiteral("café\n"));
}

TEST(ShellRun, DrainsBothStreamsWithoutStalling) {
    // 600 kB on standard error before anything on standard output: far more than a pipe holds.
    const ShellResult r = sh(
        QStringLiteral("head -c 600000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.size(), 600000);
    EXPECT_EQ(r.out.size(), 300000);
}

TEST(ShellRun, WaitsForBackgroundChildrenHoldingThePipes) {
    QTemporaryDir folder;
    CommandGate gate(folder.path().toStdString());
    // "late" is written only once the shell has ended, so only a result that waited for the
    // background child has it.
    const QString pidFile = folder.filePath(QStringLiteral("shell"));
    const QString script = QStringLiteral("echo $$ > %1; (%2; echo late) & echo early")
                               .arg(pidFile, QString::fromStdString(gate.waitHere()));
    auto run = Shell::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    qint64 shell = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(pidFile);
            shell = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
            return shell > 0;
        },
        10000));
    // Ended: gone, or a zombie waiting to be reaped.
    const auto ended = [shell] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(shell));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close < 0 || text.mid(close + 2, 1) == "Z";
    };
    ASSERT_TRUE(QTest::qWaitFor(ended, 10000));
    gate.open();
    EXPECT_EQ(QCoro::waitFor(std::move(run)).out, QStringLiteral("early\nlate\n"));
}

TEST(ShellRun, RunsSideBySideWithoutBlockingTheCaller) {
    QTemporaryDir folder;
    CommandGate gate(folder.path().toStdString());
    auto slow = Shell::run(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QString::fromStdString(gate.waitHere() + "; echo slow")});
    auto fast = Shell::run(QStringLiteral("/bin/echo"), {QStringLiteral("fast")});
    // Answered while the slow one cannot end: it waits at the gate until after this.
    const ShellResult f = QCoro::waitFor(std::move(fast));
    EXPECT_EQ(f.out, QStringLiteral("fast\n"));
    gate.open();
    EXPECT_EQ(QCoro::waitFor(std::move(slow)).out, QStringLiteral("slow\n"));

    // Fifty at once: all of them wait at the same time.
    CommandGate fifty(folder.path().toStdString());
    std::vector<QCoro::Task<ShellResult>> runs;
    for (int i = 0; i < 50; ++i)
        runs.push_back(Shell::run(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QString::fromStdString(fifty.waitHere() + "; echo %1").arg(i)}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fifty.waiting() == 50; }, 10000))
        << fifty.waiting() << " waiting";
    fifty.open();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(QCoro::waitFor(std::move(runs[std::size_t(i)])).out, QStringLiteral("%1\n").arg(i));
}

TEST(ShellRun, ThousandRunsLeakNoDescriptorOrProcess) {
    runNow(QStringLiteral("/bin/true"), {});
    const int fdsBefore = openFileDescriptors();
    const int childrenBefore = childProcesses();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(runNow(QStringLiteral("/bin/true"), {}).status, 0);
    EXPECT_EQ(openFileDescriptors(), fdsBefore);
    EXPECT_EQ(childProcesses(), childrenBefore);
}

TEST(ShellRun, ChildGetsNoDescriptorOfOurs) {
    QTemporaryDir dir;
    QFile held(dir.filePath(QStringLiteral("held")));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    const ShellResult r = runNow(QStringLiteral("/bin/ls"), {QStringLiteral("/proc/self/fd")});
    // 0, 1, 2 and the descriptor ls itself opens to list the folder.
    EXPECT_LE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4) << r.out.toStdString();
}

TEST(ShellQuote, EveryValueStaysOneLiteralWord) {
    const QStringList values = {QString(),
                                QStringLiteral("plain"),
                                QStringLiteral("two words"),
                                QStringLiteral("it's"),
                                QStringLiteral("'; rm -rf / #"),
                                QStringLiteral("$(id) `id` $HOME \\ \" *"),
                                QStringLiteral("line\nbreak"),
                                QStringLiteral("Ünïcødé — ✓")};
    for (const QString& v : values) {
        const ShellResult r = sh(QStringLiteral("printf '%s' ") + Shell::quote(v));
        EXPECT_EQ(r.status, 0) << v.toStdString();
        EXPECT_EQ(r.out, QString(v).replace(QLatin1Char('\r'), QLatin1Char('\n'))) << v.toStdString();
    }
    EXPECT_EQ(Shell::quote(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
}
