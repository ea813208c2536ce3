#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Opening a recent project from the home window: with two or more saved Jamf
// Pro connections, ask which one the project works against first.
namespace ProjectServerFlow {
void openRecent(QWidget* parent, const QString& path, const std::function<void(const QString&)>& open);
}
