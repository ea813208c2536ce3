#pragma once

#include <QString>

// The identifiers of the application's single-instance windows (each window's
// objectName). Spelled here only, so a request for a window can't name one
// that does not exist.
namespace WindowId {
inline const QString home = QStringLiteral("home");
inline const QString tools = QStringLiteral("tools");
inline const QString settings = QStringLiteral("settings");
} // namespace WindowId
