#include "platform/FullDiskAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

FullDiskAccess::FullDiskAccess(QString probePath) : m_probePath(std::move(probePath)) {}

bool FullDiskAccess::isGranted() const {
    QFile file(m_probePath);
    return file.open(QIODevice::ReadOnly);
}

bool FullDiskAccess::applies() const {
    return QFileInfo(m_probePath).absoluteDir().exists();
}

QString FullDiskAccess::defaultProbePath() {
    return QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db");
}

const QUrl& FullDiskAccess::settingsURL() {
    static const QUrl url(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    return url;
}
