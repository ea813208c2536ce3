#include "LinuxAppControl.h"

#include <QFileInfo>

bool LinuxAppControl::isInstalled(const QString& appPath) {
    return QFileInfo::exists(appPath);
}

bool LinuxAppControl::isRunning(const QString&) {
    return false;
}

void LinuxAppControl::terminate(const QString&) {}

void LinuxAppControl::forceTerminate(const QString&) {}

std::optional<QString> LinuxAppControl::launch(const QString& appPath) {
    return QStringLiteral("The application “%1” can’t be opened.").arg(QFileInfo(appPath).fileName());
}
