#pragma once

// Readable gtest output for Qt text and the value model: failures show the
// text or the property-list document instead of raw bytes. Include it in every
// test source of an executable that compares these types: gtest instantiates
// its printers once per program, so a source without it can win the link and
// bring back the byte dumps.
#include "model/ConfigDict.h"
#include "model/ConfigValue.h"
#include "model/PlistCodec.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const ConfigValue& v, std::ostream* os) {
    *os << '\n' << PlistCodec::encodeString(v).toStdString();
}
inline void PrintTo(const ConfigDict& d, std::ostream* os) {
    PrintTo(ConfigValue(d), os);
}
