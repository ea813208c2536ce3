#include "ToolStatus.h"

#include "Badges.h"

#include "exec/CommandRunner.h"
#include "model/Clock.h"

#include <utility>

namespace {

QCoro::Task<QList<CheckRow>> noRows() {
    co_return {};
}

QCoro::Task<QuickCheckSources::NetworkTally> noTally() {
    co_return {};
}

QCoro::Task<ShellResult> notRun() {
    co_return ShellResult{{}, {}, -1};
}

} // namespace

ToolStatus::ToolStatus(QuickCheckSources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)) {}

std::optional<ToolBadge> ToolStatus::badge(Tool tool) const {
    const auto it = m_badges.constFind(tool);
    if (it == m_badges.constEnd())
        return std::nullopt;
    return *it;
}

void ToolStatus::setBadges(const QHash<Tool, ToolBadge>& badges) {
    if (badges == m_badges)
        return;
    m_badges = badges;
    emit changed();
}

void ToolStatus::setBadge(Tool tool, const ToolBadge& badge) {
    m_badges.insert(tool, badge);
    emit changed();
}

void ToolStatus::post(Tool tool, const std::optional<ToolBadge>& badge) {
    if (badge)
        setBadge(tool, *badge);
}

void ToolStatus::setQuick(const QuickState& state) {
    if (state == m_quick)
        return;
    m_quick = state;
    emit changed();
}

QCoro::Task<void> ToolStatus::runQuickChecks() {
    if (m_quick.kind == QuickState::running)
        co_return;
    setQuick({QuickState::running, {}});

    const QuickCheckSources& s = m_sources;
    auto command = [&s](const char* path, QStringList args) {
        return s.runner ? s.runner->run(QString::fromLatin1(path), std::move(args)) : notRun();
    };
    // All five start now; their results are taken in this order.
    QCoro::Task<QList<CheckRow>> security = s.security ? s.security() : noRows();
    QCoro::Task<QuickCheckSources::NetworkTally> network = s.network ? s.network() : noTally();
    QCoro::Task<ShellResult> fileVault = command("/usr/bin/fdesetup", {QStringLiteral("status")});
    QCoro::Task<ShellResult> enrollment =
        command("/usr/bin/profiles",
                {QStringLiteral("status"), QStringLiteral("-type"), QStringLiteral("enrollment")});
    QCoro::Task<ShellResult> psso =
        command("/usr/bin/app-sso", {QStringLiteral("platform"), QStringLiteral("-s")});

    const QList<CheckRow> rows = co_await std::move(security);
    if (s.security)
        setBadge(Tool::securityPosture, Badges::security(rows));
    if (s.diskUsage)
        if (const auto usage = s.diskUsage())
            post(Tool::macHealth, Badges::disk(usage->free, usage->total));

    const QuickCheckSources::NetworkTally tally = co_await std::move(network);
    if (s.network)
        setBadge(Tool::networkCheck, Badges::network(tally.failed, tally.total));

    // A command that never started says nothing about the Mac: no badge.
    const ShellResult fileVaultResult = co_await std::move(fileVault);
    if (fileVaultResult.status != -1)
        setBadge(Tool::fileVault, Badges::fileVault(fileVaultResult.combined()));
    const ShellResult enrollmentResult = co_await std::move(enrollment);
    if (enrollmentResult.status != -1)
        setBadge(Tool::enrollment, Badges::enrollment(enrollmentResult.combined()));
    const ShellResult pssoResult = co_await std::move(psso);
    if (pssoResult.status != -1)
        setBadge(Tool::psso, Badges::psso(pssoResult.combined()));

    setQuick(QuickState::doneAt(Clock::now()));
}
