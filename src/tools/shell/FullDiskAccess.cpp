#include "FullDiskAccess.h"

#include <QFile>

#include <utility>

FullDiskAccess::FullDiskAccess(QString probePath) : m_probePath(std::move(probePath)) {}

bool FullDiskAccess::isGranted() const {
    QFile file(m_probePath);
    return file.open(QIODevice::ReadOnly);
}

QString FullDiskAccess::defaultProbePath() {
    return QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db");
}

const QUrl& FullDiskAccess::settingsURL() {
    static const QUrl url(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    return url;
}
