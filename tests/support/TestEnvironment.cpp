#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

void TestEnvironment::isolate() {
    // As in the application: the root helper refuses a client with code in anonymous
    // memory, which compiled regular expressions would be.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    // Qt's temporary path is empty (the current folder) when TMPDIR names a folder
    // that is gone; the tests' own root never follows it there.
    QString systemTemp = QDir::tempPath();
    if (systemTemp.isEmpty())
        systemTemp = QStringLiteral("/tmp");
    static QTemporaryDir root(systemTemp + QStringLiteral("/tessellon-test-XXXXXX"));
    const QString base = root.path();
    const struct {
        const char* var;
        const char* sub;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_STATE_HOME", "state"},
                   {"XDG_RUNTIME_DIR", "runtime"},
                   {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
        const QString path = base + QLatin1Char('/') + QLatin1String(f.sub);
        QDir().mkpath(path);
        setenv(f.var, qPrintable(path), 1);
    }
    // A runtime folder is private to its user.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(base + QStringLiteral("/home/Desktop"));
    // Whatever a test writes by a relative path (or to a temporary path that fell back
    // to the current folder) lands here, never in the source or build tree.
    QDir().mkpath(base + QStringLiteral("/work"));
    QDir::setCurrent(base + QStringLiteral("/work"));
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
