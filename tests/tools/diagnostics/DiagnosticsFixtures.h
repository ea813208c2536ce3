#pragma once

#include <QFile>
#include <QString>

// The recorded outputs of macOS commands the diagnostics tests answer with.
inline QString diagnosticsFixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/diagnostics/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
