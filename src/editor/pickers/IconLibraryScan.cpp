#include "IconLibraryScan.h"

#include "JamfIconUpload.h"

#include "model/UserFacingError.h"
#include "services/IconDiscovery.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QPointer>

#include <algorithm>

namespace {

std::optional<QString> activeServer(const JamfProConnections& connections) {
    if (const auto active = connections.active())
        return active->serverURL;
    return std::nullopt;
}

int highestNumber(const QList<UploadedIcon>& icons) {
    int highest = 0;
    for (const UploadedIcon& icon : icons) {
        bool ok = false;
        const int number = icon.id.toInt(&ok);
        if (ok)
            highest = std::max(highest, number);
    }
    return highest;
}

} // namespace

IconLibraryScan::IconLibraryScan(JamfProConnections& connections, IconLibraryStore& library, QObject* parent)
    : QObject(parent), m_connections(connections), m_library(library) {
    connect(&m_library, &IconLibraryStore::iconsChanged, this, &IconLibraryScan::recount);
}

IconLibraryScan::~IconLibraryScan() = default;

QString IconLibraryScan::lookingLine() {
    return QStringLiteral("Looking for icons in Jamf Pro…");
}

QString IconLibraryScan::progressLine(int checkedThrough, int foundCount) {
    if (foundCount != 0)
        return QStringLiteral("%1 icons ready · checking for more (%2 ids checked)")
            .arg(foundCount)
            .arg(checkedThrough);
    return QStringLiteral("Looking for icons in Jamf Pro… (%1 ids checked)").arg(checkedThrough);
}

QString IconLibraryScan::summaryLine(int total, int foundCount, int after) {
    if (total == 0)
        return QStringLiteral("No icons found in Jamf Pro yet. Upload some below.");
    if (foundCount > 0 || after < 1)
        return QStringLiteral("%1 icons in Jamf Pro.").arg(total);
    return QStringLiteral("No new icons. %1 in the library.").arg(total);
}

QString IconLibraryScan::stoppedLine(int total) {
    return QStringLiteral("Stopped. %1 icons in the library; Load from Jamf Pro checks again.").arg(total);
}

QString IconLibraryScan::failedLine(const QString& reason) {
    return QStringLiteral("Could not read icons from Jamf Pro: ") + reason;
}

QString IconLibraryScan::noSecretLine() {
    return QStringLiteral("The active connection has no client secret. Enter it in Settings.");
}

void IconLibraryScan::setStatus(const std::optional<QString>& status, bool scanning) {
    m_countedLine = nullptr;
    m_status = status;
    m_scanning = scanning;
    emit changed();
}

void IconLibraryScan::setCountedStatus(const QString& server, std::function<QString(int total)> line) {
    m_countedServer = server;
    m_countedLine = std::move(line);
    m_scanning = false;
    m_status = m_countedLine(int(m_library.icons(m_countedServer).size()));
    emit changed();
}

void IconLibraryScan::recount() {
    if (!m_countedLine)
        return;
    const QString line = m_countedLine(int(m_library.icons(m_countedServer).size()));
    if (m_status == line)
        return;
    m_status = line;
    emit changed();
}

void IconLibraryScan::stop() {
    m_stop.request_stop();
}

void IconLibraryScan::start() {
    if (m_scanning)
        return;
    // Running from here on, so a second start while the keychain is read is ignored.
    m_stop = std::stop_source();
    setStatus(lookingLine(), true);
    [](QPointer<IconLibraryScan> self, JamfProConnections* connections, IconLibraryStore* library,
       std::stop_token stop) -> QCoro::Task<> {
        const std::shared_ptr<JamfProClient> client = co_await JamfIconUpload::activeClient(*connections);
        if (!client) {
            if (self)
                self->setStatus(noSecretLine(), false);
            co_return;
        }
        const QString server = activeServer(*connections).value_or(client->serverURL());
        const int after = library->discoveryMark(server);

        std::function<QString(int)> counted;
        std::optional<QString> failure;
        // Built in statements of their own: g++ 12 destroys temporaries made inside a
        // co_await expression twice.
        IconDiscovery::ProgressHandler progress = [self, library, server](IconDiscovery::Progress report) {
            // Shown in the grid while the scan goes on.
            library->merge(report.newIcons);
            library->advanceDiscoveryMark(server, highestNumber(report.newIcons));
            if (self)
                self->setStatus(progressLine(report.checkedThrough, report.foundCount), true);
            return []() -> QCoro::Task<void> { co_return; }();
        };
        try {
            QCoro::Task<QList<UploadedIcon>> running = IconDiscovery::scan(client, after, progress, stop);
            const QList<UploadedIcon> found = co_await std::move(running);
            library->merge(found);
            library->advanceDiscoveryMark(server, highestNumber(found));
            counted = [foundCount = int(found.size()), after](int total) {
                return summaryLine(total, foundCount, after);
            };
        } catch (const IconDiscovery::Cancelled&) {
            counted = stoppedLine;
        } catch (const std::exception& error) {
            // A request cut short by the stop counts as a stop, not as a failure.
            if (stop.stop_requested())
                counted = stoppedLine;
            else
                failure = failedLine(userFacingText(error));
        }
        if (!self)
            co_return;
        if (counted)
            self->setCountedStatus(server, std::move(counted));
        else
            self->setStatus(failure, false);
    }(QPointer<IconLibraryScan>(this), &m_connections, &m_library, m_stop.get_token());
}
