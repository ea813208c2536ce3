#pragma once

#include "support/ModelPrinters.h"
#include "tools/identity/IdentityRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <functional>

// Answers commands from canned results and records every call. For root lines that name
// a secret file it keeps the file's contents and permissions as they were while the
// command "ran", since the file is gone once the call returns.
class FakeIdentityRunner final : public IdentityRunner {
public:
    struct Call {
        bool admin = false;
        QString path;       // user runs
        QStringList args;   // user runs
        QString command;    // root runs
        QString secretPath; // root runs naming a brisvale- file
        QByteArray secret;
        QFileDevice::Permissions secretPermissions;
        bool secretExisted = false;
    };

    // When set, answers every user run; otherwise `userResults` does.
    std::function<ShellResult(const QString& path, const QStringList& args)> userHandler;
    // Per executable path (user runs); unmatched paths answer `fallback`.
    QHash<QString, ShellResult> userResults;
    ShellResult fallback{QString(), QStringLiteral("not found"), -1};
    // When set, answers every root run (after the secret file has been read).
    std::function<ShellResult(const Call& call)> adminHandler;
    // Root runs answer in order; once used up they answer `adminFallback`.
    QList<ShellResult> adminResults;
    ShellResult adminFallback;
    QList<Call> calls;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        Call call;
        call.path = path;
        call.args = args;
        calls.append(call);
        if (userHandler)
            co_return userHandler(path, args);
        co_return userResults.value(path, fallback);
    }

    QCoro::Task<ShellResult> runAsAdmin(QString command) override {
        Call call;
        call.admin = true;
        call.command = command;
        static const QRegularExpression secretFile(QStringLiteral("'([^']*/brisvale-[^']*\\.plist)'"));
        if (const auto m = secretFile.match(command); m.hasMatch()) {
            call.secretPath = m.captured(1);
            QFile file(call.secretPath);
            call.secretExisted = file.exists();
            if (file.open(QIODevice::ReadOnly))
                call.secret = file.readAll();
            call.secretPermissions = QFileInfo(call.secretPath).permissions();
        }
        calls.append(call);
        if (adminHandler)
            co_return adminHandler(call);
        co_return adminResults.isEmpty() ? adminFallback : adminResults.takeFirst();
    }

    QList<Call> adminCalls() const {
        QList<Call> result;
        for (const Call& c : calls)
            if (c.admin)
                result.append(c);
        return result;
    }
};
