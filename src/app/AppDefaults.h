#pragma once

#include "model/ConfigValue.h"

#include <QString>

#include <functional>
#include <optional>

// The application's standard user defaults as this folder reads and writes
// them. One seam, so the store behind it can be swapped (tests use a private
// in-memory one).
namespace AppDefaults {

std::optional<ConfigValue> value(const QString& key);
void setValue(const QString& key, const ConfigValue& value);
void remove(const QString& key);

// The string under `key`; empty when absent or not a string.
QString string(const QString& key);

struct Backend {
    std::function<std::optional<ConfigValue>(const QString&)> get;
    std::function<void(const QString&, const ConfigValue&)> set;
    std::function<void(const QString&)> remove;
};
void setBackend(Backend backend);
// A fresh in-memory store (tests, and the fallback before a real store is set).
void useMemoryBackend();

} // namespace AppDefaults
