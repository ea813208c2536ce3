#pragma once

#include "platform/AppControl.h"

#include <QSet>
#include <QStringList>

#include <optional>

// Outside applications in memory: which are installed and running, what was
// asked of them, and whether each ignores a polite quit.
class FakeAppControl : public AppControl {
public:
    QSet<QString> installed;
    QSet<QString> running;
    QSet<QString> ignoresTerminate;
    std::optional<QString> launchFailure;
    QStringList log; // "terminate <id>", "force <id>", "launch <path>"

    bool isInstalled(const QString& appPath) override { return installed.contains(appPath); }
    bool isRunning(const QString& bundleID) override { return running.contains(bundleID); }
    void terminate(const QString& bundleID) override {
        if (!running.contains(bundleID))
            return;
        log << QStringLiteral("terminate ") + bundleID;
        if (!ignoresTerminate.contains(bundleID))
            running.remove(bundleID);
    }
    void forceTerminate(const QString& bundleID) override {
        log << QStringLiteral("force ") + bundleID;
        running.remove(bundleID);
    }
    std::optional<QString> launch(const QString& appPath) override {
        log << QStringLiteral("launch ") + appPath;
        return launchFailure;
    }
};
