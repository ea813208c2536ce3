#pragma once

#include "model/ConfigValue.h"

#include <QStringList>

#include <optional>

// The storage rules of keys that hold one string or an array of strings: a
// single string stays a single string while the list has one element; once an
// array, always an array; an empty list removes the key.
namespace StringOrArray {

// The value to store for `list`, given the value stored so far.
std::optional<ConfigValue> write(const QStringList& list, const std::optional<ConfigValue>& original);
// The value with `item` added at the end, or unchanged when the list holds it already.
std::optional<ConfigValue> appending(const QString& item, const std::optional<ConfigValue>& value);

} // namespace StringOrArray
