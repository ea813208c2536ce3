#pragma once

#include "AppControl.h"

// This system has no application bundles: none of the outside tools is
// installed or running, and launching one reports that it cannot be opened.
class LinuxAppControl : public AppControl {
public:
    bool isInstalled(const QString& appPath) override;
    bool isRunning(const QString& bundleID) override;
    void terminate(const QString& bundleID) override;
    void forceTerminate(const QString& bundleID) override;
    std::optional<QString> launch(const QString& appPath) override;
};
