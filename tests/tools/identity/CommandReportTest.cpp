/*
 * Checks how CommandReport runs a list of steps one after another and joins their results into a
 * single text, with a "== title ==" line, a body and a blank line for each. Most tests use a fake
 * runner with prepared replies, and one runs real programs. A step's last field picks the route:
 * false passes program and arguments to the user runner, true sends one quoted shell line to the
 * admin runner. A step that fails puts its error text in its section and the steps after it still
 * run.
 */
#include "support/FakeCommandRunner.h"

#include "tools/identity/CommandReport.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace {

TEST(CommandReportTest, EachStepGetsASectionInOrderWhateverItsOutcome) {
    FakeCommandRunner runner;
    // Nothing but white space counts as empty, so the section reads "(no output)".
    runner.userResults[QStringLiteral("/usr/bin/klist")] = {QStringLiteral("  \n\n "), {}, 0};
    // Both streams are trimmed and joined by one line break, so "\nout" and "err\n" become
    // "out\nerr". The exit status of 1 doesn't appear in the report.
    runner.userResults[QStringLiteral("/usr/bin/both")] = {QStringLiteral("\nout"), QStringLiteral("err\n"),
                                                           1};
    runner.userResults[QStringLiteral("/usr/bin/errs")] = {{}, QStringLiteral("only err"), 2};
    // Answers for programs without a prepared result, here /usr/bin/missing.
    runner.fallback = {{}, QStringLiteral("No such file or directory"), -1};
    runner.adminFallback = {{}, QStringLiteral("Cancelled: the admin helper isn't turned on."), -128};
    CommandReport report(runner);
    QList<bool> runningSeen;
    // Notes the running state only when it differs from the last one seen, so repeated signals
    // during the run don't matter and a full run leaves just true, false.
    QObject::connect(&report, &CommandReport::changed, [&] {
        if (runningSeen.isEmpty() || runningSeen.last() != report.running())
            runningSeen.append(report.running());
    });

    // Waits until the whole run is done, so the report can be read straight afterwards.
    QCoro::waitFor(report.run({
        {QStringLiteral("Kerberos tickets (klist)"), QStringLiteral("/usr/bin/klist"), {}, false},
        {QStringLiteral("missing"), QStringLiteral("/usr/bin/missing"), {QStringLiteral("-x")}, false},
        {QStringLiteral("both"), QStringLiteral("/usr/bin/both"), {}, false},
        {QStringLiteral("errs"), QStringLiteral("/usr/bin/errs"), {}, false},
        {QStringLiteral("profiles list -all"),
         QStringLiteral("/usr/bin/profiles"),
         {QStringLiteral("list"), QStringLiteral("-all")},
         true},
    }));

    EXPECT_EQ(report.text(),
              QStringLiteral("== Kerberos tickets (klist) ==\n(no output)\n\n"
                             "== missing ==\nNo such file or directory\n\n"
                             "== both ==\nout\nerr\n\n"
                             "== errs ==\nonly err\n\n"
                             "== profiles list -all ==\nCancelled: the admin helper isn't turned on.\n\n"));
    EXPECT_FALSE(report.running());
    EXPECT_EQ(runningSeen, (QList<bool>{true, false}));
    ASSERT_EQ(runner.calls.size(), 5);
    // A user step keeps its arguments as a list, with no shell quoting. The admin step at index 4
    // is one string, with 2>&1 folding its errors into the output.
    EXPECT_EQ(runner.calls[1].args, QStringList{QStringLiteral("-x")});
    EXPECT_EQ(runner.calls[4].command, QStringLiteral("'/usr/bin/profiles' 'list' '-all' 2>&1"));
}

TEST(CommandReportTest, ANewRunClearsTheLastReportAndAnEmptyListLeavesItEmpty) {
    FakeCommandRunner runner;
    CommandReport report(runner);
    // Old text gives the empty run something to clear; without it the check would pass even if
    // run() did nothing.
    report.setText(QStringLiteral("earlier"));
    QCoro::waitFor(report.run({}));
    EXPECT_EQ(report.text(), QString());
    EXPECT_FALSE(report.running());
    EXPECT_TRUE(runner.calls.isEmpty());
}

TEST(CommandReportTest, RealCommandsReportTheirOutput) {
    // Through the real runner every result is built at run time, not a static string, so
    // a result released twice corrupts the heap within a few dozen steps.
    CommandReport report(CommandRunner::shell());
    QList<CommandReport::Step> steps;
    QString expected;
    for (int i = 0; i < 40; ++i) {
        const QString line = QStringLiteral("line %1 of the report, long enough to live on the heap").arg(i);
        steps.append({QStringLiteral("echo %1").arg(i), QStringLiteral("/bin/echo"), {line}, false});
        expected += QStringLiteral("== echo %1 ==\n").arg(i) + line + QStringLiteral("\n\n");
    }
    // A program that can't be started comes last, so the real runner's own error message is
    // checked as well.
    steps.append({QStringLiteral("missing"), QStringLiteral("/nonexistent/tool"), {}, false});
    expected +=
        QStringLiteral("== missing ==\nCould not run “/nonexistent/tool”: No such file or directory\n\n");
    QCoro::waitFor(report.run(steps));
    EXPECT_EQ(report.text(), expected);
    EXPECT_FALSE(report.running());
}

TEST(CommandReportTest, RootWordsAreQuotedForTheShell) {
    // A quote inside a word must not end the word early and let the rest run as shell text.
    const CommandReport::Step step{QStringLiteral("t"),
                                   QStringLiteral("/usr/bin/log"),
                                   {QStringLiteral("show"), QStringLiteral("it's; rm -rf /")},
                                   true};
    // Only builds the string; nothing is run. The quote in "it's" becomes '\'' in the result:
    // close the quoted word, add an escaped quote, open it again. The semicolon and what follows
    // therefore stay inside the same argument.
    EXPECT_EQ(CommandReport::adminCommandLine(step),
              QStringLiteral("'/usr/bin/log' 'show' 'it'\\''s; rm -rf /' 2>&1"));
}

} // namespace
