#pragma once

#include "platform/PrivateFolder.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Gives each test its own temporary directory, where scripts land, and its own runtime
// directory, where the private folder of the secret files is made.
class PrivateTmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override {
        if (m_hadTmp)
            qputenv("TMPDIR", m_oldTmp);
        else
            qunsetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    QStringList leftoverSecrets() const {
        return QDir(PrivateFolder::folder()).entryList({QStringLiteral("brisvale-*")}, QDir::Files);
    }
    QString tmpPath() const { return m_tmp.path(); }
    QString runtimePath() const { return m_runtime.path(); }

    static void write(const QString& path, const QByteArray& bytes) { writeFile(path, bytes); }

    static QString fixture(const QString& name) {
        QFile file(QStringLiteral(TESSELLON_TEST_DATA "/identity/") + name);
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    bool m_hadTmp = false;
    QByteArray m_oldTmp;
};
