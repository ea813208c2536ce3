#pragma once

#include <QString>

// What one command gave back, whether it ran as the user or as root.
struct ShellResult {
    QString out;
    QString err;
    // The exit code, or the number of the signal that ended the command; -1 when it could
    // not be started or the helper could not be reached; -128 when a root command was never
    // sent because the helper is off.
    qint32 status = 0;

    // Standard output, then standard error, the empty ones left out, joined by one line
    // feed. Nothing is trimmed.
    QString combined() const;

    // Why the command gave no answer, in one line: for one that could not be started, the
    // command and the system's reason ("“/usr/bin/dscl”: No such file or directory"), so a
    // message that already says what failed does not say it twice; else the first line it
    // printed, or its exit status.
    QString failureReason() const;

    // The result of a command that could not be started (status -1).
    static ShellResult notStarted(const QString& path, const QString& reason);

    friend bool operator==(const ShellResult&, const ShellResult&) = default;
};
