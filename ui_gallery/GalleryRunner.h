#pragma once

#include "exec/CommandRunner.h"

#include <QHash>

#include <functional>

// Answers the gallery's pages as a Mac would, from canned outputs: by the program and
// its arguments joined with spaces ("/usr/bin/dscl . -list /Users UniqueID"), else by
// the program alone, else "not found". Root runs answer from `root`, else succeed silently.
class GalleryRunner final : public CommandRunner {
public:
    QHash<QString, ShellResult> answers;
    std::function<ShellResult(const QString& command)> root;

public:
    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        const QString full = (QStringList{path} + args).join(QLatin1Char(' '));
        if (answers.contains(full))
            co_return answers.value(full);
        co_return answers.value(path, ShellResult{QString(), QStringLiteral("not found"), -1});
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler, QString,
                                        StandardInput) override {
        co_return root ? root(command) : ShellResult{};
    }
};
