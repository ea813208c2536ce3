#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One icon uploaded to Jamf Pro for a project; identified by `id`.
struct UploadedIcon {
    QString id;
    QString name;
    QString url;
    QString originalFileName;
    QString server;
    QDateTime uploadedAt;

    friend bool operator==(const UploadedIcon& a, const UploadedIcon& b) {
        return a.id == b.id && a.name == b.name && a.url == b.url &&
               a.originalFileName == b.originalFileName && a.server == b.server &&
               a.uploadedAt == b.uploadedAt;
    }
    friend bool operator!=(const UploadedIcon& a, const UploadedIcon& b) { return !(a == b); }
};

using IconLibrary = QList<UploadedIcon>;
