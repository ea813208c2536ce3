#pragma once

#include "tools/diagnostics/AppInventory.h"
#include "tools/diagnostics/InventoryApp.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// The App inventory page's scan: lists the standard folders and Spotlight together,
// inspects every unique bundle twelve at a time and replaces the list in one step.
class AppInventoryScan : public QObject {
    Q_OBJECT
public:
    static constexpr int maxInFlight = 12;

    explicit AppInventoryScan(CommandRunner& runner, QObject* parent = nullptr);

    const QList<InventoryApp>& apps() const { return m_apps; }
    bool scanning() const { return m_scanning; }
    // Why the last scan ended early; none when it ran to its end.
    const std::optional<QString>& failure() const { return m_failure; }
    int done() const { return m_done; }
    int totalCount() const { return m_totalCount; }

    // Tests only: other folders and home than this Mac's.
    void setSourcesForTesting(const QStringList& folders, const QString& home);

    // The page disables its button while scanning() is true, so scans never overlap.
    QCoro::Task<> scan();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // Scanning, the progress or the apps.
    void changed();
    // The numbers of the tool's badge: apps Gatekeeper rejects, of all the apps listed.
    void finished(int rejected, int total);

private:
    QCoro::Task<> inspectNext(QList<QString> urls, qsizetype* next, QList<InventoryApp>* results);

    QList<InventoryApp> m_apps;
    bool m_scanning = false;
    std::optional<QString> m_failure;
    int m_done = 0;
    int m_totalCount = 0;
    std::optional<QStringList> m_folders;
    QString m_home = AppInventory::homePath();
    CommandRunner& m_runner;
};
