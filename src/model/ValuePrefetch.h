#pragma once

#include "ConfigDict.h"

// A large value's texts and containers lie in separate blocks all over the heap,
// and writing one out is mostly waiting for one block after another. The writers
// ask for what they will reach next ahead of time, a few blocks at once, so the
// waits overlap. Only hints: nothing is read that writing would not read anyway.

// The characters of a text, or the storage of a list or dictionary.
inline void prefetchValue(const ConfigValue& v) {
    if (const QString* s = v.asString())
        __builtin_prefetch(s->constData());
    else if (const ConfigDict* d = v.asDict())
        __builtin_prefetch(d);
    else if (const ConfigArray* a = v.asArray())
        __builtin_prefetch(a);
}

// The first keys and values of a list or dictionary whose storage was asked for before.
inline void prefetchItems(const ConfigValue& v) {
    if (const ConfigDict* d = v.asDict(); d && !d->isEmpty()) {
        __builtin_prefetch(d->keys().constData());
        __builtin_prefetch(&(*d->begin()).value);
    } else if (const ConfigArray* a = v.asArray(); a && !a->isEmpty()) {
        __builtin_prefetch(a->constData());
    }
}

// Every key's characters and every value's storage of a dictionary about to be written.
inline void prefetchEntries(const ConfigDict& d) {
    for (const auto& [key, item] : d) {
        __builtin_prefetch(key.constData());
        prefetchValue(item);
    }
}

// While element i of a list is written: the storage of element i + 2 and the
// items of element i + 1, whose storage came in the step before.
inline void prefetchAhead(const ConfigArray& a, qsizetype i) {
    if (i + 2 < a.size())
        prefetchValue(a.at(i + 2));
    if (i + 1 < a.size())
        prefetchItems(a.at(i + 1));
}
