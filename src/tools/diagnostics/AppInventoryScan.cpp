#include "tools/diagnostics/AppInventoryScan.h"

#include <QCollator>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

AppInventoryScan::AppInventoryScan(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_runner(runner) {}

void AppInventoryScan::setSourcesForTesting(const QStringList& folders, const QString& home) {
    m_folders = folders;
    m_home = home;
}

QCoro::Task<> AppInventoryScan::inspectNext(QList<QString> urls, qsizetype* next,
                                            QList<InventoryApp>* results) {
    // Each of the twelve lanes takes the next bundle as soon as its own inspection ends,
    // so finished inspections are refilled one for one.
    while (*next < urls.size()) {
        const QString url = urls.at((*next)++);
        const std::optional<InventoryApp> app = co_await AppInventory::inspect(url, m_runner);
        ++m_done;
        if (app)
            results->append(*app);
        emit changed();
    }
}

QCoro::Task<> AppInventoryScan::scan() {
    m_scanning = true;
    m_failure.reset();
    emit changed();

    QCoro::Task<QStringList> spotlight = AppInventory::appsElsewhere(m_home, m_runner);
    QStringList folders = AppInventory::standardFolders(m_home);
    if (m_folders)
        folders = *m_folders;
    QFuture<QStringList> listing = QtConcurrent::run([folders] { return AppInventory::appBundles(folders); });
    QStringList candidates = co_await listing;
    const QStringList elsewhere = co_await spotlight;
    candidates += elsewhere;

    // A bundle reached through a symbolic link and through its real path is one bundle,
    // kept under the path met first.
    QList<QString> unique;
    QSet<QString> seen;
    for (const QString& path : candidates) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        const QString key = resolved.isEmpty() ? path : resolved;
        if (!seen.contains(key)) {
            seen.insert(key);
            unique.append(path);
        }
    }
    m_totalCount = int(unique.size());
    m_done = 0;
    emit changed();

    QList<InventoryApp> results;
    qsizetype next = 0;
    std::vector<QCoro::Task<>> lanes;
    for (qsizetype i = 0; i < std::min<qsizetype>(maxInFlight, unique.size()); ++i)
        lanes.push_back(inspectNext(unique, &next, &results));
    for (QCoro::Task<>& lane : lanes)
        co_await lane;

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(results.begin(), results.end(), [&](const InventoryApp& a, const InventoryApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    m_apps = std::move(results);
    emit changed();

    const int rejected =
        int(std::count_if(m_apps.begin(), m_apps.end(), [](const InventoryApp& a) { return !a.accepted; }));
    emit finished(rejected, int(m_apps.size()));

    m_scanning = false;
    emit changed();
}

void AppInventoryScan::workFailed(const QString& failure) {
    m_failure = failure;
    m_scanning = false;
    emit changed();
}
