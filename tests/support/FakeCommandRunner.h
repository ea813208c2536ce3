#pragma once

#include "exec/CommandRunner.h"
#include "support/ExecPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <functional>

// A command runner for tests: answers from canned results and records every call.
//
// User runs are answered, in this order, by `userHandler`, by `realPaths` (the path is
// started for real through `real`, as the executable it maps to: a stub script standing
// for a macOS tool, or /bin/echo), by `userResults` per path, then by `fallback`.
// Root runs stream `adminChunks` to the caller's output handler, then answer from
// `adminHandler`, else `adminResults` in order, else `adminFallback`. It keeps what a root
// run was given on its standard input.
class FakeCommandRunner final : public CommandRunner {
public:
    struct Call {
        bool admin = false;
        QString path;     // user runs
        QStringList args; // user runs
        QString command;  // root runs
        QString runId;    // root runs the caller named
        // Root runs: whether the command was given a standard input, and its bytes.
        bool hasInput = false;
        QByteArray input;
    };

    std::function<ShellResult(const QString& path, const QStringList& args)> userHandler;
    QHash<QString, QString> realPaths;
    CommandRunner* real = &CommandRunner::shell();
    QHash<QString, ShellResult> userResults;
    ShellResult fallback{QString(), QStringLiteral("not found"), -1};

    QStringList adminChunks;
    std::function<ShellResult(const Call& call)> adminHandler;
    QList<ShellResult> adminResults;
    ShellResult adminFallback;

    QList<Call> calls;
    // Run identifiers asked to stop, and what every such request answers.
    QStringList cancelledRuns;
    bool cancelAnswer = true;

    QList<Call> adminCalls() const {
        QList<Call> result;
        for (const Call& c : calls)
            if (c.admin)
                result.append(c);
        return result;
    }

    QList<Call> userCalls() const {
        QList<Call> result;
        for (const Call& c : calls)
            if (!c.admin)
                result.append(c);
        return result;
    }

public:
    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        Call call;
        call.path = path;
        call.args = args;
        calls.append(call);
        if (userHandler)
            co_return userHandler(path, args);
        if (const auto it = realPaths.constFind(path); it != realPaths.constEnd()) {
            QCoro::Task<ShellResult> task = real->run(it.value(), args);
            co_return co_await std::move(task);
        }
        co_return userResults.value(path, fallback);
    }

    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input) override {
        return root(std::move(command), std::move(onOutput), std::move(runId), std::move(input));
    }
    QCoro::Task<bool> cancelRun(QString runId) override {
        cancelledRuns.append(runId);
        co_return cancelAnswer;
    }

private:
    QCoro::Task<ShellResult> root(QString command, Shell::OutputHandler onOutput, QString runId,
                                  StandardInput input) {
        Call call;
        call.admin = true;
        call.command = command;
        call.runId = runId;
        call.hasInput = bool(input);
        call.input = QByteArray(input.bytes().data(), qsizetype(input.bytes().size()));
        calls.append(call);
        if (onOutput)
            for (const QString& chunk : adminChunks)
                onOutput(chunk);
        if (adminHandler)
            co_return adminHandler(call);
        co_return adminResults.isEmpty() ? adminFallback : adminResults.takeFirst();
    }
};
