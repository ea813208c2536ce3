#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Gives each test its own temporary directory, where secret files and scripts land.
class PrivateTmpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    void TearDown() override {
        if (m_hadTmp)
            qputenv("TMPDIR", m_oldTmp);
        else
            qunsetenv("TMPDIR");
    }

    QStringList leftoverSecrets() const {
        return QDir(m_tmp.path()).entryList({QStringLiteral("brisvale-*")}, QDir::Files);
    }
    QString tmpPath() const { return m_tmp.path(); }

    static QString fixture(const QString& name) {
        QFile file(QStringLiteral(TESSELLON_TEST_DATA "/identity/") + name);
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }

private:
    QTemporaryDir m_tmp;
    bool m_hadTmp = false;
    QByteArray m_oldTmp;
};
