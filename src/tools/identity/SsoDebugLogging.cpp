#include "tools/identity/SsoDebugLogging.h"

SsoDebugLogging::SsoDebugLogging(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_runner(runner) {}

QCoro::Task<void> SsoDebugLogging::set(bool on) {
    if (m_busy)
        co_return;
    const QString line =
        on ? QStringLiteral("/usr/bin/log config --mode 'level:debug,persist:debug' --subsystem "
                            "com.apple.AppSSO 2>&1")
           : QStringLiteral("/usr/bin/log config --reset --subsystem com.apple.AppSSO 2>&1");
    m_busy = true;
    emit changed();
    const ShellResult result = co_await m_runner.runAsAdmin(line);
    m_status = result.status != 0 ? QStringLiteral("Cancelled or failed: ") + result.combined()
               : on               ? QStringLiteral("Debug logging on for com.apple.AppSSO.")
                                  : QStringLiteral("Logging reset.");
    m_busy = false;
    emit changed();
}

void SsoDebugLogging::workFailed(const QString& failure) {
    m_status = failure;
    m_busy = false;
    emit changed();
}
