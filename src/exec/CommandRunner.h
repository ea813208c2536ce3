#pragma once

#include "exec/Shell.h"
#include "exec/ShellResult.h"
#include "exec/StandardInput.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// How a tool starts other programs: as the user (a path and an argument list, no shell)
// or as root (one /bin/sh line through the admin helper, with its output streamed as it
// comes). Every tool takes one, so that tests can answer for macOS commands this machine
// does not have and record what would have run.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    // Never throws: a program that cannot be started gives status -1 (see Shell::run).
    QCoro::Task<ShellResult> run(QString path, QStringList args) {
        return runAsUser(std::move(path), std::move(args));
    }
    // `onOutput` gets every chunk the command prints, on the caller's thread, before the
    // result is returned; a helper that is off gives status -128 (see Shell::runAsAdmin).
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput = {}) {
        return runAsRoot(std::move(command), std::move(onOutput));
    }

    // As runAsAdmin, under a run identifier the caller chose (a fresh one when empty), so
    // that cancelRun(runId) stops this command and no other. `input`, when given, is what
    // the command reads on its standard input: the way a secret reaches root.
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input = {}) {
        return runAsRootNamed(std::move(command), std::move(onOutput), std::move(runId), std::move(input));
    }
    // Asks the root side to stop the command run under `runId`; true once it has answered
    // (also when that command had already ended).
    QCoro::Task<bool> cancelRun(QString runId) { return cancelRoot(std::move(runId)); }

    // Goes through Shell::run and Shell::runAsAdmin; made on first use, never freed.
    static CommandRunner& shell();

protected:
    virtual QCoro::Task<ShellResult> runAsUser(QString path, QStringList args) = 0;
    virtual QCoro::Task<ShellResult> runAsRoot(QString command, Shell::OutputHandler onOutput) = 0;
    // A stand-in that runs nothing for real may leave this to the default, which hands the
    // command to runAsRoot and drops the run identifier and the input (zeroing it); such a
    // runner answers every cancel with false.
    virtual QCoro::Task<ShellResult> runAsRootNamed(QString command, Shell::OutputHandler onOutput,
                                                    QString runId, StandardInput input);
    virtual QCoro::Task<bool> cancelRoot(QString runId);
};
