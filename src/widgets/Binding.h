#pragma once

#include "BindingNotifier.h"

#include "model/ConfigDict.h"
#include "model/ConfigValue.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A two-way connection between a control and one value owned elsewhere (a key
// of a project configuration, an entry of the dictionary being edited). The
// control reads through get() whenever it needs the value, writes each of the
// user's edits through set() at once, and re-reads when observe() reports that
// the value may have changed. A binding holds no copy of the value, so every
// read sees what is stored now.
template <typename T> class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Arranges for `onChange` to run after each change of the bound value, for as
    // long as `context` lives.
    using Observer = std::function<void(QObject* context, std::function<void()> onChange)>;

    Binding() = default;
    Binding(Getter get, Setter set, Observer observe = {})
        : m_get(std::move(get)), m_set(std::move(set)), m_observe(std::move(observe)) {}

    bool isNull() const { return !m_get; }
    T get() const { return m_get ? m_get() : T{}; }
    void set(const T& value) const {
        if (m_set)
            m_set(value);
    }
    void observe(QObject* context, std::function<void()> onChange) const {
        if (m_observe)
            m_observe(context, std::move(onChange));
    }
    const Observer& observer() const { return m_observe; }

    // A binding over storage of its own (previews in the gallery, tests, drafts):
    // every set notifies the observers, also when the value did not change.
    static Binding stored(T initial = T{}) {
        struct Store {
            T value;
            BindingNotifier notifier;
        };
        auto store = std::make_shared<Store>();
        store->value = std::move(initial);
        return Binding([store] { return store->value; },
                       [store](const T& value) {
                           store->value = value;
                           emit store->notifier.changed();
                       },
                       [store](QObject* context, std::function<void()> onChange) {
                           QObject::connect(&store->notifier, &BindingNotifier::changed, context,
                                            std::move(onChange));
                       });
    }

private:
    Getter m_get;
    Setter m_set;
    Observer m_observe;
};

// The binding of one optional property-list value: none means the key is absent.
using ValueBinding = Binding<std::optional<ConfigValue>>;
// The binding of a whole dictionary (a domain's configuration, one list item).
using DictBinding = Binding<ConfigDict>;

// The value at a key or dotted key path of a bound dictionary. Reading follows
// ConfigDict::path; writing copies the dictionary, sets the path (none removes the
// key, a new key is appended, an existing one keeps its place) and stores the whole
// copy back through `dict`, so its owner sees exactly one write per change.
inline ValueBinding valueAt(const DictBinding& dict, const QString& path) {
    return ValueBinding([dict, path] { return dict.get().path(path); },
                        [dict, path](const std::optional<ConfigValue>& value) {
                            ConfigDict copy = dict.get();
                            copy.setPath(path, value);
                            dict.set(copy);
                        },
                        dict.observer());
}
