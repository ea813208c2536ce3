/*
 * Two kinds of check on decoded values for the fuzz targets: a search for a real that cannot
 * survive a round trip, and a comparison of a value with its reread copy. Both recurse through
 * arrays and dictionaries and stop at the first hit or difference.
 */
#pragma once

#include "model/ConfigDict.h"
#include "model/ConfigValue.h"

#include <cmath>

inline bool anyReal(const ConfigValue& v, bool (*test)(double)) {
    if (const double* r = v.asReal())
        return test(*r);
    if (const ConfigArray* a = v.asArray()) {
        for (const ConfigValue& e : *a)
            if (anyReal(e, test))
                return true;
    } else if (const ConfigDict* d = v.asDict()) {
        for (const auto& [key, item] : *d)
            if (anyReal(item, test))
                return true;
    }
    return false;
}

inline bool hasNaN(const ConfigValue& v) {
    return anyReal(v, [](double r) { return std::isnan(r); });
}

inline bool hasNonFinite(const ConfigValue& v) {
    return anyReal(v, [](double r) { return !std::isfinite(r); });
}

// Equal values with equal key order all the way down (ConfigDict equality already
// compares key order; dates compare as instants after the writer drops fractions).
inline bool sameAfterRoundTrip(const ConfigValue& a, const ConfigValue& b) {
    // Whole seconds decide, so 10.2 s and 10 s after the epoch match; the exact comparison at the
    // end would tell them apart.
    if (a.isDate() && b.isDate())
        return a.asDate()->toSecsSinceEpoch() == b.asDate()->toSecsSinceEpoch();
    if (a.kind() != b.kind())
        return false;
    if (const ConfigArray* x = a.asArray()) {
        const ConfigArray& y = b.array();
        if (x->size() != y.size())
            return false;
        for (qsizetype i = 0; i < x->size(); ++i)
            if (!sameAfterRoundTrip(x->at(i), y.at(i)))
                return false;
        return true;
    }
    if (const ConfigDict* x = a.asDict()) {
        const ConfigDict& y = b.dict();
        // With equal key lists, the find below has an entry to dereference for each key.
        if (x->keys() != y.keys())
            return false;
        for (const auto& [key, item] : *x)
            if (!sameAfterRoundTrip(item, *y.find(key)))
                return false;
        return true;
    }
    // A NaN would differ from itself here, so callers screen it out first.
    return a == b;
}
