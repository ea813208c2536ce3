#include "exec/ShellResult.h"

QString ShellResult::combined() const {
    if (out.isEmpty())
        return err;
    if (err.isEmpty())
        return out;
    return out + QLatin1Char('\n') + err;
}

namespace {
const QString notStartedPrefix = QStringLiteral("Could not run ");
} // namespace

QString ShellResult::failureReason() const {
    QString first = combined().trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (status == -1 && first.startsWith(notStartedPrefix))
        first.remove(0, notStartedPrefix.size());
    return first.isEmpty() ? QStringLiteral("exit status %1").arg(status) : first;
}

ShellResult ShellResult::notStarted(const QString& path, const QString& reason) {
    return {QString(), notStartedPrefix + QStringLiteral("“%1”: %2").arg(path, reason), -1};
}
