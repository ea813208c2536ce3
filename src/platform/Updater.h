#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The application software-update framework's standard controller: started at
// creation, it tells whether a user-initiated check may start now and starts
// one on request, showing its own user interface. The Linux build has no
// updater (updates come from the package manager), so startStandard gives none.
class Updater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;

    // Creates and starts the platform's standard updater; none where there is none.
    static std::unique_ptr<Updater> startStandard();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};
