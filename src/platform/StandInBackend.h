#pragma once

#include <QList>
#include <QUrl>

// What the desktop does for StandIn: open a URL with the user's default application,
// and show files selected in the file manager. Tests install a recording one.
class StandInBackend {
public:
    virtual ~StandInBackend() = default;
    virtual void open(const QUrl& url) = 0;
    virtual void reveal(const QList<QUrl>& files) = 0;
};
