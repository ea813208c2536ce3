#pragma once

#include <QObject>

// What a status read of a tool page found, for the tool's badge: the tools window
// listens here and builds the badge from the text, or says the tool couldn't check
// when the read could not run. It lives as long as the read that posts to it, so a
// read that ends after its page has closed still posts.
class StatusReading : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void post(const QString& text) { emit read(text); }
    void postUnread() { emit unread(); }

signals:
    void read(const QString& text);
    // The read's command could not be started: its text says nothing about the Mac.
    void unread();
};
