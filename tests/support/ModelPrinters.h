#pragma once

// Readable gtest output for Qt text and the value model: failures show the
// text or the property-list document instead of raw bytes.
#include "model/ConfigDict.h"
#include "model/ConfigValue.h"
#include "model/PlistCodec.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const ConfigValue& v, std::ostream* os) { *os << '\n' << PlistCodec::encodeString(v).toStdString(); }
inline void PrintTo(const ConfigDict& d, std::ostream* os) { PrintTo(ConfigValue(d), os); }
