#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class JamfProConnections;

// Opening a recent project from the home window: with two or more saved Jamf
// Pro connections, the project server picker asks which one the project works
// against first; the choice becomes the active connection and is remembered
// for that file.
namespace ProjectServerFlow {

void openRecent(QWidget* parent, JamfProConnections& connections, const QString& path,
                const std::function<void(const QString&)>& open);

} // namespace ProjectServerFlow
