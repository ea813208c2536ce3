#pragma once

#include "exec/ShellResult.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>

// The one place the application starts other programs.
namespace Shell {

using OutputHandler = std::function<void(const QString& chunk)>;

// Runs `path` with `args` as the user: no shell, no PATH search, no quoting. The command
// runs on a worker thread; the caller resumes on its own thread. Runs never wait for
// each other. Never throws: a program that cannot be started gives status -1.
QCoro::Task<ShellResult> run(const QString& path, const QStringList& args);

// Blocks until the command has ended and both of its output streams are closed.
ShellResult runSync(const QString& path, const QStringList& args);

// One /bin/sh word that stands for `value` literally. Every value a caller interpolates
// into a root command line goes through this.
QString quote(const QString& value);

// Command output as text: UTF-8 with every ill-formed sequence replaced by U+FFFD, and
// CR LF and lone CR turned into LF.
QString decodeOutput(const QByteArray& bytes);

} // namespace Shell
