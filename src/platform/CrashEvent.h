#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// One report as the crash-reporting backend would send it. Every field that can
// carry text a user or the program wrote (paths, names, messages) is reachable
// through forEachText, so a scrubber cannot miss a field added later.
struct CrashUser {
    QString id;
    QString username;
    QString email;
    QString ipAddress;
};

struct CrashFrame {
    QString function;
    QString module;
    QString file;
};

struct CrashException {
    QString type;
    QString value;
    QList<CrashFrame> frames;
};

struct CrashBreadcrumb {
    QString category;
    QString message;
    QMap<QString, QString> data;
};

struct CrashEvent {
    std::optional<CrashUser> user;
    QString serverName;
    // The formatted text of the event's message; none when the event has no message.
    std::optional<QString> message;
    QString logger;
    QString transaction;
    QList<CrashException> exceptions;
    QList<CrashBreadcrumb> breadcrumbs;
    QMap<QString, QString> tags;
    QMap<QString, QString> extra;

    // Calls `edit` on every text of the event that is not the user or the
    // server name (those two are cleared, not edited), map values included.
    void forEachText(const std::function<void(QString&)>& edit);
};
