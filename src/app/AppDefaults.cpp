/*
 * Keeps settings by key behind a replaceable set of functions; if none is installed, the first
 * access sets up an in-memory store that is lost with the process.
 */
#include "AppDefaults.h"

#include <QHash>

#include <memory>

namespace AppDefaults {

namespace {
Backend& slot() {
    static Backend b;
    return b;
}
Backend& backend() {
    if (!slot().get)
        useMemoryBackend();
    return slot();
}
} // namespace

std::optional<ConfigValue> value(const QString& key) {
    return backend().get(key);
}

void setValue(const QString& key, const ConfigValue& v) {
    backend().set(key, v);
}

void remove(const QString& key) {
    backend().remove(key);
}

// A value of another kind reads as empty, just like a missing key.
QString string(const QString& key) {
    const auto v = value(key);
    if (v && v->isString())
        return v->string();
    return {};
}

void setBackend(Backend b) {
    slot() = std::move(b);
}

void useMemoryBackend() {
    // The three lambdas share ownership of the table, so it lives until the backend is replaced;
    // its values are not carried over.
    auto store = std::make_shared<QHash<QString, ConfigValue>>();
    Backend b;
    b.get = [store](const QString& key) -> std::optional<ConfigValue> {
        const auto it = store->constFind(key);
        if (it == store->constEnd())
            return std::nullopt;
        return *it;
    };
    b.set = [store](const QString& key, const ConfigValue& v) { store->insert(key, v); };
    b.remove = [store](const QString& key) { store->remove(key); };
    slot() = std::move(b);
}

} // namespace AppDefaults
