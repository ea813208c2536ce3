#pragma once

#include <QMetaObject>
#include <QObject>

class Updater;

// Mirrors the updater's "a user-initiated check may start now" flag. Without
// an updater it stays false.
class CheckForUpdatesModel : public QObject {
    Q_OBJECT
public:
    explicit CheckForUpdatesModel(Updater* updater, QObject* parent = nullptr);
    ~CheckForUpdatesModel() override;

    bool canCheck() const { return m_canCheck; }
    void setCanCheck(bool canCheck);

signals:
    void canCheckChanged(bool canCheck);

private:
    bool m_canCheck = false;
    QMetaObject::Connection m_subscription;
};
