#pragma once

#include <QList>
#include <QUrl>

#include <memory>

class StandInBackend;

// Puts results in front of the user and finds the application's data folder.
namespace StandIn {

// Opens a web address or a file with the user's default application. Reports nothing.
void open(const QUrl& url);

// Shows the files selected in the file manager. Reports nothing.
void reveal(const QList<QUrl>& files);

// The user's application-data folder ($XDG_DATA_HOME); callers add their own sub-folder.
QUrl appSupport();

// Tests only: replace the desktop; none restores the real one.
void setBackend(std::unique_ptr<StandInBackend> backend);

} // namespace StandIn
