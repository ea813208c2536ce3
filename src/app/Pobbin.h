#pragma once

#include <QUrl>

// The mascot's web page, fixed when the application is built.
namespace Pobbin {
QUrl siteURL();
}
