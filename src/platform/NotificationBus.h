#pragma once

#include <QObject>
#include <QVariant>

// The in-process notification centre between windows: one signal per
// notification name ("Plumora.…", "Tessellon.…"). Never leaves the process.
class NotificationBus : public QObject {
    Q_OBJECT
public:
    static NotificationBus& shared();

signals:
    void duplicateSelectedItem(); // "Plumora.duplicateSelectedItem"
    void moveSelectedItemUp();    // "Plumora.moveSelectedItemUp"
    void moveSelectedItemDown();  // "Plumora.moveSelectedItemDown"
    void showPreflightExport();   // "Plumora.showPreflightExport"
    void showWelcome();           // "Tessellon.showWelcome"
    // "Plumora.importProfileResult": the object is an ImportProfileResult (src/app).
    void importProfileResult(const QVariant& result);

private:
    NotificationBus() = default;
};
