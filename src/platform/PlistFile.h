#pragma once

#include "model/ConfigDict.h"

#include <QString>

#include <optional>

// Property-list files a Mac may have written, in XML or binary form.
class PlistFile {
public:
    // The value of property-list bytes in either form, or none when they are neither.
    static std::optional<ConfigValue> decode(const QByteArray& bytes);
    // The top-level dictionary of the file, or none when it cannot be read, is
    // no property list, or holds another kind of value.
    static std::optional<ConfigDict> readDictionary(const QString& path);
};
