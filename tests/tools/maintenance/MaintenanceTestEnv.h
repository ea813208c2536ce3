#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QString maintenanceFixture(const QString& name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/maintenance/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return QString::fromUtf8(file.readAll());
}
