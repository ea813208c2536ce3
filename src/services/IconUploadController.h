#pragma once

#include "model/UploadedIcon.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class IconLibraryStore;
class JamfProClient;
class ProjectModel;

// Uploads a batch of image files to Jamf Pro one after another, with one line of
// state per file, and records every uploaded icon in the project and the icon
// library. Main thread only.
class IconUploadController : public QObject {
    Q_OBJECT
public:
    struct ItemState {
        enum class Kind { done, failed, queued, uploading };
        Kind kind = Kind::queued;
        UploadedIcon icon; // done
        QString message;   // failed

        static ItemState done(const UploadedIcon& icon) { return {Kind::done, icon, {}}; }
        static ItemState failed(const QString& message) { return {Kind::failed, {}, message}; }
        static ItemState queued() { return {Kind::queued, {}, {}}; }
        static ItemState uploading() { return {Kind::uploading, {}, {}}; }

        friend bool operator==(const ItemState& a, const ItemState& b) {
            if (a.kind != b.kind)
                return false;
            if (a.kind == Kind::done)
                return a.icon == b.icon;
            if (a.kind == Kind::failed)
                return a.message == b.message;
            return true;
        }
    };

    struct Item {
        QString id; // a fresh UUID
        QString fileURL;
        ItemState state;
    };

    // Records into `library`.
    explicit IconUploadController(IconLibraryStore& library, QObject* parent = nullptr);

    const QList<Item>& items() const { return m_items; }
    bool isRunning() const { return m_running; }

    // Uploads the files in name order, one at a time; a failure ends only its own
    // file. Returns at once, changing nothing, while another batch runs.
    QCoro::Task<void> upload(QStringList files, std::shared_ptr<JamfProClient> client, ProjectModel* project,
                             bool resize, bool removeWhiteBackground);

    // Records one uploaded icon at the end of the project's list and of the icon
    // library, replacing the record of the same
    // icon. Icon identifiers are small numbers of each server, so a record is the
    // same icon only when its identifier and its server's host both match.
    static void insert(const UploadedIcon& icon, ProjectModel& project, IconLibraryStore& library);

    // The records as CSV: a header line, every field quoted, lines ending in LF.
    static QString csv(const QList<UploadedIcon>& icons);

signals:
    void itemsChanged();
    void isRunningChanged();

private:
    void setState(qsizetype index, const ItemState& state);

    IconLibraryStore& m_library;
    QList<Item> m_items;
    bool m_running = false;
};
