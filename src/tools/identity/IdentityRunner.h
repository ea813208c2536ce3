#pragma once

#include "exec/ShellResult.h"

#include <QCoro/QCoroTask>
#include <QStringList>

// How the identity tools start commands: as the user (path and argument list) or as
// root (one /bin/sh line through the admin helper). The tools take one so that tests
// can answer for macOS commands this machine does not have.
class IdentityRunner {
public:
    virtual ~IdentityRunner() = default;

    virtual QCoro::Task<ShellResult> run(QString path, QStringList args) = 0;
    virtual QCoro::Task<ShellResult> runAsAdmin(QString command) = 0;

    // Goes through Shell::run and Shell::runAsAdmin; made on first use, never freed.
    static IdentityRunner& shell();
};
