#pragma once

#include <QFile>
#include <QString>

// The bytes of a golden file under tests/data/profile_helpers.
inline QByteArray golden(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/profile_helpers/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return "missing golden file " + QByteArray(name);
    return file.readAll();
}
