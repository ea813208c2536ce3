#pragma once

#include <QDateTime>
#include <QString>

// A moment as the user's locale writes a short time of day: hours and
// minutes, no date and no seconds ("9:41 AM", "09:41").
namespace ShortTime {
QString text(const QDateTime& moment);
}
