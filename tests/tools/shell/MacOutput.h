#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// What a Mac prints for one of the commands the tools window runs, kept
// under tests/data/shell.
inline QString macOutput(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/shell/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}
