#pragma once

#include <QString>
#include <QUrl>

// Whether the application has Full Disk Access. macOS lets only processes that
// have it open the system privacy database, so opening that file stands for
// the permission; nothing is read from it. Where the file does not exist (any
// system but macOS) the answer is no, and applies() says that the permission does
// not exist there.
class FullDiskAccess {
public:
    explicit FullDiskAccess(QString probePath = defaultProbePath());

    // Checked afresh on every call; never fails.
    bool isGranted() const;
    // Whether this system has the permission at all: the privacy database's folder is
    // there. Where it isn't (Linux) there is nothing to turn on, and no view asks for it.
    bool applies() const;
    // Granted, or not a permission this system has: either way nothing to ask for.
    bool nothingToAsk() const { return !applies() || isGranted(); }
    const QString& probePath() const { return m_probePath; }

    static QString defaultProbePath();
    // System Settings at Privacy & Security, Full Disk Access.
    static const QUrl& settingsURL();

private:
    QString m_probePath;
};
