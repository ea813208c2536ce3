#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include <optional>
#include <stop_token>

class IconLibraryStore;
class JamfProConnections;

// The search for icons already stored on the active Jamf Pro server (Self Service,
// App Store apps, earlier uploads): icons are added to the icon library as they are
// found, a status line follows the progress and ends with a summary, and the user
// can stop it, keeping what was found. The summary's count follows the library, so
// icons uploaded or forgotten after the scan are counted as the sheet's footer counts them. One scan runs at
// a time per scan object; a scan whose object is gone still brings its icons into the library.
//
// A scan starts after the highest icon number discovery found on that server
// before (IconLibraryStore::discoveryMark), 0 for a server never scanned, so the
// icons numbered below an uploaded one are found too.
class IconLibraryScan : public QObject {
    Q_OBJECT
public:
    IconLibraryScan(JamfProConnections& connections, IconLibraryStore& library, QObject* parent = nullptr);
    ~IconLibraryScan() override;

    const std::optional<QString>& status() const { return m_status; }
    bool isScanning() const { return m_scanning; }

    // Does nothing while a scan runs; otherwise starts one and returns at once.
    void start();
    // Asks the running scan to stop; it ends with the "Stopped." line.
    void stop();

    // The lines of the status.
    static QString lookingLine();
    static QString progressLine(int checkedThrough, int foundCount);
    static QString summaryLine(int total, int foundCount, int after);
    static QString stoppedLine(int total);
    static QString failedLine(const QString& reason);
    static QString noSecretLine();

signals:
    void changed();

private:
    void setStatus(const std::optional<QString>& status, bool scanning);
    // A last line that counts the server's icons in the library, kept up to date.
    void setCountedStatus(const QString& server, std::function<QString(int total)> line);
    void recount();

    JamfProConnections& m_connections;
    IconLibraryStore& m_library;
    std::optional<QString> m_status;
    QString m_countedServer;
    std::function<QString(int total)> m_countedLine;
    bool m_scanning = false;
    std::stop_source m_stop;
};
