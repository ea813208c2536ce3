#pragma once

#include "exec/ShellResult.h"
#include "exec/StandardInput.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>

class AdminHelper;

// The one place the application starts other programs.
namespace Shell {

using OutputHandler = std::function<void(const QString& chunk)>;

// Runs `path` with `args` as the user: no shell, no PATH search, no quoting. The command
// runs on a worker thread; the caller resumes on its own thread. Runs never wait for
// each other. Never throws: a program that cannot be started gives status -1.
QCoro::Task<ShellResult> run(const QString& path, const QStringList& args);

// Blocks until the command has ended and both of its output streams are closed.
ShellResult runSync(const QString& path, const QStringList& args);

// Runs one /bin/sh command line as root through the shared admin helper (redirections,
// pipes and quoting are written into the line by the caller). `onOutput` gets every chunk
// the helper streams, on the main thread, before the result is returned. When the helper
// is not turned on, nothing is sent and the status is -128.
// A caller that may stop the command later names its run: AdminHelper::cancel(runId)
// then stops this command alone. `input`, when given, is the command's standard input
// (else it reads nothing); it is how a secret reaches root.
QCoro::Task<ShellResult> runAsAdmin(AdminHelper& helper, const QString& command,
                                    const OutputHandler& onOutput = {}, const QString& runId = {},
                                    StandardInput input = {});

// One /bin/sh word that stands for `value` literally. Every value a caller interpolates
// into a root command line goes through this.
QString quote(const QString& value);

// Command output as text: UTF-8 with every ill-formed sequence replaced by U+FFFD, and
// CR LF and lone CR turned into LF.
QString decodeOutput(const QByteArray& bytes);

} // namespace Shell
