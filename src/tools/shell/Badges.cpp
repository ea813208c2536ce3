#include "Badges.h"

#include "model/TextTrim.h"

#include <algorithm>
#include <cmath>

namespace Badges {

namespace {
using Tone = ToolBadge::Tone;

} // namespace

ToolBadge security(const QList<CheckRow>& rows) {
    QList<CheckRow> failing;
    for (const CheckRow& row : rows)
        if (row.ok == false)
            failing.append(row);
    const auto unchecked =
        std::count_if(rows.begin(), rows.end(), [](const CheckRow& r) { return r.couldNotCheck(); });
    // What could not be read is never counted as passed.
    if (failing.isEmpty() && unchecked > 0)
        return unchecked == rows.size()
                   ? Badges::unchecked()
                   : ToolBadge{QStringLiteral("%1 couldn't be checked").arg(unchecked), Tone::info};
    if (failing.isEmpty())
        return {QStringLiteral("All checks pass"), Tone::ok};
    if (failing.size() == 1)
        return {shortName(failing.first().label) + QLatin1Char(' ') + failing.first().value.toLower(),
                Tone::bad};
    return {QString::number(failing.size()) + QStringLiteral(" need attention"), Tone::bad};
}

QString shortName(const QString& label) {
    if (label == QLatin1String("Application Firewall"))
        return QStringLiteral("Firewall");
    if (label == QLatin1String("System Integrity Protection"))
        return QStringLiteral("SIP");
    if (label == QLatin1String("Authenticated Root Volume"))
        return QStringLiteral("Root volume");
    if (label.startsWith(QLatin1String("Secure Token")))
        return QStringLiteral("Secure Token");
    return label;
}

std::optional<ToolBadge> disk(qint64 free, qint64 total) {
    if (total < 1)
        return std::nullopt;
    // A volume that reports more free than total space (or less than none)
    // is still between empty and full.
    const double used = double(total - free) / double(total) * 100.0;
    const int percent = int(std::clamp(std::round(used), 0.0, 100.0));
    const QString text = QStringLiteral("Disk %1% full").arg(percent);
    if (percent >= 90)
        return ToolBadge{text, Tone::bad};
    if (percent >= 80)
        return ToolBadge{text, Tone::warn};
    return ToolBadge{text, Tone::ok};
}

ToolBadge network(int failed, int total) {
    if (failed == 0)
        return {QStringLiteral("All hosts reachable"), Tone::ok};
    return {QStringLiteral("%1 of %2 unreachable").arg(failed).arg(total), Tone::bad};
}

ToolBadge fileVault(const QString& output) {
    // A Mac part-way through prints "FileVault is On." above its progress
    // line, so the progress is looked for first.
    if (output.contains(QLatin1String("Decryption in progress"), Qt::CaseInsensitive))
        return {QStringLiteral("Decrypting"), Tone::info};
    if (output.contains(QLatin1String("in progress"), Qt::CaseInsensitive))
        return {QStringLiteral("Encrypting"), Tone::info};
    if (output.contains(QLatin1String("FileVault is On")))
        return {QStringLiteral("FileVault On"), Tone::ok};
    return {QStringLiteral("FileVault Off"), Tone::bad};
}

ToolBadge enrollment(const QString& output) {
    if (output.contains(QLatin1String("Enrolled via DEP: Yes")))
        return {QStringLiteral("ADE enrolled"), Tone::ok};
    if (!output.contains(QLatin1String("MDM enrollment: Yes")))
        return {QStringLiteral("Not enrolled"), Tone::warn};
    if (output.contains(QLatin1String("User Approved")))
        return {QStringLiteral("MDM, user approved"), Tone::ok};
    return {QStringLiteral("MDM, not user approved"), Tone::warn};
}

ToolBadge psso(const QString& output) {
    static const QString marker = QStringLiteral("Device Configuration:");
    const qsizetype at = output.indexOf(marker);
    if (at < 0)
        return {QStringLiteral("Not set up"), Tone::info};
    const QStringList segments = output.mid(at + marker.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString first = segments.isEmpty() ? QString() : trimmedHorizontalSpace(segments.first());
    if (first.isEmpty() || first == QLatin1String("(null)"))
        return {QStringLiteral("Not registered"), Tone::info};
    return {QStringLiteral("Registered"), Tone::ok};
}

std::optional<ToolBadge> bootstrap(const QString& output) {
    if (output.contains(QLatin1String("escrowed to server: YES")))
        return ToolBadge{QStringLiteral("Bootstrap escrowed"), Tone::ok};
    if (output.contains(QLatin1String("escrowed to server: NO")))
        return ToolBadge{QStringLiteral("Bootstrap not escrowed"), Tone::bad};
    return std::nullopt;
}

ToolBadge apps(int rejected, int total) {
    if (rejected != 0)
        return {QStringLiteral("%1 not trusted").arg(rejected), Tone::warn};
    return {QStringLiteral("%1 apps, all trusted").arg(total), Tone::ok};
}

ToolBadge unchecked() {
    return {QStringLiteral("Couldn't check"), Tone::info};
}

} // namespace Badges
