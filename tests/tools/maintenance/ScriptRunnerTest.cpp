#include "support/AwaitTask.h"
#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"
#include "support/WriteFault.h"

#include <gtest/gtest.h>

#include "exec/Shell.h"
#include "look/ConfirmButton.h"
#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/maintenance/ScriptLibrary.h"
#include "tools/maintenance/ScriptRunner.h"
#include "tools/maintenance/pages/ScriptRunnerPage.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using PageTestKit::find;
using PageTestKit::waitUntil;

namespace {

// A runner over temporary folders, a fixed user and computer, and a clock that
// moves 1.3 s during every run.
struct RunnerFixture {
    explicit RunnerFixture(CommandRunner& commands) {
        QDir().mkpath(temp());
        QDir().mkpath(library());
        runner = std::make_unique<ScriptRunner>(
            commands,
            ScriptRunner::Sources{[] { return QStringLiteral("ada"); },
                                  [] { return QStringLiteral("Ada's Mac"); }, [this] { return temp(); },
                                  [this] { return library(); }, [this] { return clock += 1300; }});
    }
    QString temp() const { return dir.filePath(QStringLiteral("tmp dir with 'quote'")); }
    QString library() const { return dir.filePath(QStringLiteral("Scripts")); }
    // The run files, in whatever folder below the temporary folder they were put.
    QStringList runFiles() const {
        QStringList files;
        QDirIterator it(temp(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }
    // What a run left behind in the temporary folder, folders included.
    QStringList leftovers() const { return QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QString run(const QString& source) {
        runner->setSource(source);
        await(runner->run());
        return runner->output();
    }

    QTemporaryDir dir;
    qint64 clock = 0;
    std::unique_ptr<ScriptRunner> runner;
};

// Root lines go to the real /bin/sh, as the helper would run them, after `before`
// has had a look at (or a go at) the run file. `shell` runs the line; by default the
// plain /bin/sh -c.
void runRootLinesInTheShell(FakeCommandRunner& fake, const RunnerFixture& f,
                            std::function<void(const QString& file)> before = {},
                            std::function<ShellResult(const QString& line)> shell = {}) {
    fake.adminHandler = [&f, before, shell](const FakeCommandRunner::Call& call) {
        const QStringList files = f.runFiles();
        EXPECT_EQ(files.size(), 1);
        if (before && !files.isEmpty())
            before(files.first());
        if (shell)
            return shell(call.command);
        return Shell::runSync(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), call.command});
    };
}

// The unshare tool, when this test runs as root and may make mount namespaces.
QString unshareAsRoot() {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (::geteuid() != 0 || unshare.isEmpty() ||
        Shell::runSync(unshare, {QStringLiteral("-m"), QStringLiteral("/bin/true")}).status != 0)
        return {};
    return unshare;
}

} // namespace

TEST(ScriptRunnerText, NamesScriptsAndArguments) {
    const QDate day(2026, 12, 31);
    const struct {
        QString name;
        QString file;
    } names[] = {
        {"Untitled.sh", "Untitled-output-2026-12-31.txt"},
        {"cleanup", "cleanup-output-2026-12-31.txt"},
        {"a.b.py", "a.b-output-2026-12-31.txt"},
        {".zshrc", ".zshrc-output-2026-12-31.txt"},
        {"tools/run.sh", "tools-run-output-2026-12-31.txt"},
        {"v1.2/run", "v1.2-run-output-2026-12-31.txt"},
    };
    for (const auto& n : names)
        EXPECT_EQ(ScriptRunner::outputFileName(n.name, day), n.file) << n.name.toStdString();

    EXPECT_EQ(ScriptRunner::defaultScript().toUtf8().size(), 55);
    EXPECT_EQ(ScriptRunner::prepared("#!/bin/bash\necho \u201Chi\u201D \u2018x\u2019\n"),
              "#!/bin/bash\necho \"hi\" 'x'\n");
    EXPECT_EQ(ScriptRunner::prepared("\n#!/bin/bash\n"), "#!/bin/zsh\n\n#!/bin/bash\n");
    EXPECT_EQ(ScriptRunner::prepared(" #!/bin/bash"), "#!/bin/zsh\n #!/bin/bash");

    const QStringList none(8, QString());
    EXPECT_EQ(ScriptRunner::policyArguments("Mac", "ada", none), (QStringList{"/", "Mac", "ada"}));
    QStringList sixth = none;
    sixth[2] = "six";
    EXPECT_EQ(ScriptRunner::policyArguments("", "ada", sixth), (QStringList{"/", "", "ada", "", "", "six"}));
}

TEST(ScriptRunnerLibrary, ListsSavesAndLoadsScripts) {
    FakeCommandRunner fake;
    RunnerFixture f(fake);
    ScriptRunner& r = *f.runner;
    for (const char* name : {".hidden", "B.sh", "a.sh"}) {
        QFile file(QDir(f.library()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("echo ") + name);
    }
    QDir(f.library()).mkdir("old");
    r.refreshLibrary();
    QStringList listed;
    for (const QString& path : r.library())
        listed << QFileInfo(path).fileName();
    EXPECT_EQ(listed, (QStringList{"a.sh", "B.sh", "old"}));

    r.load(r.library().at(1));
    EXPECT_EQ(r.source(), "echo B.sh");
    EXPECT_EQ(r.name(), "B.sh");
    EXPECT_EQ(r.status(), "Loaded B.sh.");
    for (const QString& unreadable : {r.library().at(2), QDir(f.library()).filePath("gone.sh")}) {
        r.load(unreadable);
        EXPECT_EQ(r.status(), "Couldn't read " + QFileInfo(unreadable).fileName() + ".");
        EXPECT_EQ(r.source(), "echo B.sh");
        EXPECT_EQ(r.name(), "B.sh");
    }
    QFile latin1(QDir(f.library()).filePath("latin1.sh"));
    ASSERT_TRUE(latin1.open(QIODevice::WriteOnly));
    latin1.write("echo caf\xe9\n");
    latin1.close();
    r.load(latin1.fileName());
    EXPECT_EQ(r.status(), "Couldn't read latin1.sh.");

    const struct {
        QString typed;
        QString written; // empty: refused
    } saves[] = {
        {"tools/clean up.sh", "tools-clean up.sh"},
        {" \ta.sh\t ", "a.sh"},
        {"   ", ""},
        {".", ""},
        {" .. ", ""},
        {"../../escape", "..-..-escape"},
        {".quiet.sh", ".quiet.sh"},
    };
    r.setSource("echo saved\n");
    for (const auto& s : saves) {
        SCOPED_TRACE(s.typed.toStdString());
        r.setName(s.typed);
        r.save();
        EXPECT_EQ(r.name(), s.typed);
        if (s.written.isEmpty()) {
            EXPECT_EQ(r.status(), "Give the script a name.");
            continue;
        }
        EXPECT_EQ(r.status(), "Saved " + s.written + ".");
        QFile saved(QDir(f.library()).filePath(s.written));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), "echo saved\n");
        EXPECT_FALSE(saved.permissions() & QFileDevice::ExeOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("escape")));
    EXPECT_EQ(QDir(f.library()).entryList(QDir::Files | QDir::Hidden).size(), 7);
    listed.clear();
    for (const QString& path : r.library())
        listed << QFileInfo(path).fileName();
    // Names beginning with "." are written but never listed.
    EXPECT_EQ(listed, (QStringList{"a.sh", "B.sh", "latin1.sh", "old", "tools-clean up.sh"}));

    // Saving again replaces the file without asking.
    r.setName("a.sh");
    r.setSource("echo again\n");
    r.save();
    QFile again(QDir(f.library()).filePath("a.sh"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "echo again\n");

    // A library that can't be written to says why.
    QFile blocker(f.dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptRunner blocked(fake, {{}, {}, {}, [&] { return blocker.fileName(); }, {}});
    blocked.save();
    EXPECT_TRUE(blocked.status()->startsWith("Couldn't save: ")) << blocked.status()->toStdString();
    EXPECT_TRUE(ScriptLibrary::list(blocker.fileName()).isEmpty());
}

// Runs as the user go through the real command runner.
TEST(ScriptRunnerLibrary, AScriptThatCannotBeSavedWholeSaysWhyAndKeepsTheOldOne) {
    FakeCommandRunner fake;
    WriteFault::forEachKind([&](WriteFault& fault) {
        const QString old = fault.put("tidy.sh", "echo the old tidy\n");
        ScriptRunner r(fake, {{}, {}, {}, [&] { return fault.folder(); }, {}});
        r.setName("tidy.sh");
        r.setSource(QString(40000, QLatin1Char('#')));
        fault.arm(20000);
        r.save();
        fault.disarm();
        EXPECT_EQ(r.status(), "Couldn't save: " + fault.reason());
        EXPECT_EQ(WriteFault::bytesOf(old), "echo the old tidy\n");
    });
}

TEST(ScriptRunnerRun, AsTheUserTheShebangPicksTheInterpreterAndParametersArrive) {
    RunnerFixture f(CommandRunner::shell());
    ScriptRunner& r = *f.runner;
    // The run file is the user's alone: 0700 in a 0700 folder of its own.
    EXPECT_EQ(f.run("#!/bin/bash\necho \"bash=${BASH_VERSION:+yes} mode=$(stat -c %a \"$0\") "
                    "folder=$(stat -c %a \"$(dirname \"$0\")\")\"\n"),
              "== Untitled.sh as ada, exit 0, 1.3 s ==\n\nbash=yes mode=700 folder=700\n");
    EXPECT_TRUE(f.leftovers().isEmpty()) << f.leftovers().join(' ').toStdString();

    // No shebang: zsh, whose own first line then is the second; the straightened
    // quotes end the string they are in, where typographic ones would be printed.
    EXPECT_EQ(f.run("\necho \"zsh=${ZSH_VERSION:+yes} \u201Cstraight\u201D\"\necho oops >&2\nexit 3\n"),
              "== Untitled.sh as ada, exit 3, 1.3 s ==\n\nzsh=yes straight\n\noops\n");
    EXPECT_EQ(r.source(), "\necho \"zsh=${ZSH_VERSION:+yes} \u201Cstraight\u201D\"\necho oops >&2\nexit 3\n");

    const QString args = "#!/bin/sh\necho \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done\n";
    r.setPolicyParams(true);
    EXPECT_TRUE(f.run(args).endsWith("\n\n3\n[/]\n[Ada's Mac]\n[ada]\n"));
    r.setParam(2, "it's $6");
    EXPECT_TRUE(f.run(args).endsWith("\n\n6\n[/]\n[Ada's Mac]\n[ada]\n[]\n[]\n[it's $6]\n"));

    r.setPolicyParams(false);
    EXPECT_EQ(f.run("#!/bin/sh\ntrue\n"), "== Untitled.sh as ada, exit 0, 1.3 s ==\n\n(no output)");
    const QString missing = f.run("#!/no/such/interpreter\n");
    EXPECT_TRUE(missing.startsWith("== Untitled.sh as ada, exit -1, ")) << missing.toStdString();
    EXPECT_TRUE(f.runFiles().isEmpty());
}

TEST(ScriptRunnerRun, AsRootACheckedCopyRunsWithQuotedArgumentsAndJoinedErrors) {
    FakeCommandRunner fake;
    RunnerFixture f(fake);
    QString file;
    runRootLinesInTheShell(fake, f, [&](const QString& path) { file = path; });
    ScriptRunner& r = *f.runner;
    r.setAsRoot(true);
    r.setPolicyParams(true);
    r.setParam(0, "don't");
    const QString out = f.run("#!/bin/sh\necho one; echo two >&2; echo \"[$0]\" | grep -c brisvale >&2; "
                              "for a in \"$@\"; do echo \"[$a]\"; done; exit 7\n");
    EXPECT_EQ(out,
              "== Untitled.sh as root, exit 7, 1.3 s ==\n\none\ntwo\n0\n[/]\n[Ada's Mac]\n[ada]\n[don't]\n");
    ASSERT_EQ(fake.adminCalls().size(), 1);
    const QString line = fake.adminCalls().first().command;
    EXPECT_TRUE(line.endsWith(" 2>&1"));
    EXPECT_TRUE(QFileInfo(file).fileName().contains(QRegularExpression("^brisvale-script-[0-9A-F-]{36}$")));
    EXPECT_TRUE(line.contains(Shell::quote(file))) << line.toStdString();
    EXPECT_TRUE(f.leftovers().isEmpty());

    // The file the user left is rewritten between the app's write and root's copy:
    // root runs nothing.
    const QString marker = f.dir.filePath("ran");
    runRootLinesInTheShell(fake, f, [&](const QString& path) {
        QFile tampered(path);
        ASSERT_TRUE(tampered.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tampered.write(("#!/bin/sh\ntouch " + Shell::quote(marker) + "\n").toUtf8());
    });
    EXPECT_EQ(f.run("#!/bin/sh\necho fine\n"),
              "== Untitled.sh as root, exit 1, 1.3 s ==\n\n" + ScriptRunner::changedMessage() + "\n");
    EXPECT_FALSE(QFileInfo::exists(marker));

    // The helper turned off.
    fake.adminHandler = {};
    fake.adminFallback = {QString(), QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    EXPECT_EQ(f.run("echo x"),
              "== Untitled.sh as root, exit -128, 1.3 s ==\n\nCancelled: the admin helper isn't turned on.");
}

// The user's side swaps the run file between the app's write and root's copy for
// something that holds the very bytes the app hashed: a copy that followed a link,
// read a FIFO or took a file that is not the user's alone would run them. Needs root.
TEST(ScriptRunnerRun, AsRootOnlyTheUsersOwnRegularFileIsCopied) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    FakeCommandRunner fake;
    RunnerFixture f(fake);
    f.runner->setAsRoot(true);
    const QString marker = f.dir.filePath("ran");
    const QString script = "#!/bin/sh\ntouch " + Shell::quote(marker) + "\n";
    const QString same = f.dir.filePath("same bytes");
    const auto replace = [](const QString& path, const std::function<void(const QByteArray&)>& put) {
        ASSERT_TRUE(QFile::remove(path));
        put(QFile::encodeName(path));
    };
    std::unique_ptr<QProcess> writer;
    const struct {
        const char* what;
        std::function<void(const QString& file)> swap;
    } cases[] = {
        {"a link to the same bytes",
         [&](const QString& file) {
             replace(file, [&](const QByteArray& p) { ::symlink(QFile::encodeName(same), p); });
         }},
        {"a second link to the file",
         [&](const QString& file) {
             ASSERT_EQ(::link(QFile::encodeName(file), QFile::encodeName(f.dir.filePath("second"))), 0);
         }},
        {"a file of someone else's",
         [&](const QString& file) { ASSERT_EQ(::chown(QFile::encodeName(file), 1000, 1000), 0); }},
        {"a FIFO fed the same bytes",
         [&](const QString& file) {
             replace(file, [](const QByteArray& p) { ::mkfifo(p, 0600); });
             writer = std::make_unique<QProcess>();
             writer->start("/bin/sh", {"-c", "cat \"$1\" > \"$2\"", "sh", same, file});
             ASSERT_TRUE(writer->waitForStarted());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile copy(same);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(script.toUtf8());
        copy.close();
        runRootLinesInTheShell(fake, f, c.swap);
        EXPECT_EQ(f.run(script),
                  "== Untitled.sh as root, exit 1, 1.3 s ==\n\n" + ScriptRunner::changedMessage() + "\n");
        EXPECT_FALSE(QFileInfo::exists(marker));
        if (writer) {
            // Done with, whether or not root ever opened its FIFO.
            writer->kill();
            writer->waitForFinished();
            writer.reset();
        }
        QFile::remove(f.dir.filePath("second"));
        EXPECT_TRUE(f.leftovers().isEmpty()) << f.leftovers().join(' ').toStdString();
    }
}

// A run file swapped for a link to /dev/zero: root's copy stops at the app's length, so
// the small folder root copies into never fills. Needs root and unshare.
TEST(ScriptRunnerRun, AsRootALinkToAnEndlessFileIsNotCopied) {
    const QString unshare = unshareAsRoot();
    if (unshare.isEmpty())
        GTEST_SKIP() << "needs root and unshare";
    FakeCommandRunner fake;
    RunnerFixture f(fake);
    f.runner->setAsRoot(true);
    const QString small = f.dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(small));
    runRootLinesInTheShell(
        fake, f,
        [](const QString& file) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::link("/dev/zero", file));
        },
        [&](const QString& line) {
            // Root's private copy goes into a 256 KiB file system of its own.
            return Shell::runSync(
                unshare, {"-m", "/bin/sh", "-c",
                          "mount -t tmpfs -o size=256k none \"$1\" && TMPDIR=\"$1\" exec /bin/sh -c \"$2\"",
                          "sh", small, line});
        });
    EXPECT_EQ(f.run("#!/bin/sh\necho fine\n"),
              "== Untitled.sh as root, exit 1, 1.3 s ==\n\n" + ScriptRunner::changedMessage() + "\n");
    EXPECT_TRUE(f.leftovers().isEmpty());
}

TEST(ScriptRunnerRun, AFailedRunFileWriteIsToldAndNothingRuns) {
    FakeCommandRunner fake;
    RunnerFixture f(fake);
    ASSERT_TRUE(QDir(f.temp()).removeRecursively());
    for (bool root : {false, true}) {
        f.runner->setAsRoot(root);
        const QString out = f.run("echo x");
        EXPECT_TRUE(out.startsWith("Couldn't write the temporary script: ")) << out.toStdString();
        EXPECT_GT(out.size(), QStringLiteral("Couldn't write the temporary script: ").size());
        EXPECT_FALSE(f.runner->running());
    }
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST(ScriptRunnerPageTest, StartsFreshAndRunsOnlyWhatThereIsToRun) {
    FakeCommandRunner fake;
    HeldRunner held(fake);
    fake.userHandler = [](const QString&, const QStringList&) { return ShellResult{"done", {}, 0}; };
    auto f = std::make_unique<RunnerFixture>(held);
    std::shared_ptr<ScriptRunner> runner(std::move(f->runner));
    ScriptRunnerPage page(PageTestKit::context("scriptRunner", "Script Runner", held), runner);
    page.show();
    EXPECT_EQ(find<QLineEdit>(page, "scriptRunner.name")->text(), "Untitled.sh");
    EXPECT_EQ(find<QPlainTextEdit>(page, "scriptRunner.editor")->toPlainText(),
              ScriptRunner::defaultScript());
    EXPECT_FALSE(find<QCheckBox>(page, "scriptRunner.asRoot")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(page, "scriptRunner.policyParams")->isChecked());
    EXPECT_FALSE(find<QWidget>(page, "scriptRunner.param4")->isVisible());
    EXPECT_EQ(find<OutputBox>(page, "scriptRunner.output")->shownText(), QString());
    auto* run = find<LookButton>(page, "scriptRunner.run");
    auto* root = find<ConfirmButton>(page, "scriptRunner.runAsRoot");
    EXPECT_TRUE(run->isVisible() && run->isEnabled());
    EXPECT_FALSE(root->isVisible());

    find<QPlainTextEdit>(page, "scriptRunner.editor")->setPlainText("  \n\t\n ");
    EXPECT_FALSE(run->isEnabled());
    find<QCheckBox>(page, "scriptRunner.asRoot")->setChecked(true);
    EXPECT_TRUE(root->isVisible());
    EXPECT_FALSE(root->isEnabled());
    find<QCheckBox>(page, "scriptRunner.asRoot")->setChecked(false);
    find<QCheckBox>(page, "scriptRunner.policyParams")->setChecked(true);
    EXPECT_TRUE(find<QWidget>(page, "scriptRunner.param11")->isVisible());
    EXPECT_TRUE(find<QWidget>(page, "scriptRunner.paramNote")->isVisible());

    // The header tells of the run as it was started.
    find<QPlainTextEdit>(page, "scriptRunner.editor")->setPlainText("echo hi");
    held.holding = true;
    run->click();
    ASSERT_TRUE(runner->running());
    EXPECT_EQ(run->text(), "Running…");
    EXPECT_FALSE(run->isEnabled());
    auto* name = find<QLineEdit>(page, "scriptRunner.name");
    name->selectAll();
    name->insert("renamed.sh");
    find<QCheckBox>(page, "scriptRunner.asRoot")->setChecked(true);
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !runner->running(); }));
    EXPECT_EQ(runner->output(), "== Untitled.sh as ada, exit 0, 1.3 s ==\n\ndone");
    EXPECT_TRUE(fake.adminCalls().isEmpty());
    EXPECT_EQ(run->text(), "Run");
}
