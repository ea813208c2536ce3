#pragma once

#include <QString>

// The state of one list that the Jamf Pro look-ups keep: nothing fetched for the
// current server, a fetch under way, the list as fetched (possibly empty), or the
// text to show in its place.
enum class LookupKind { idle, loading, loaded, failed };

template <typename T> struct LookupState {
    using Kind = LookupKind;

    Kind kind = Kind::idle;
    T value;         // loaded
    QString message; // failed

    static LookupState idle() { return {}; }
    static LookupState loading() { return {Kind::loading, T{}, {}}; }
    static LookupState loaded(T list) { return {Kind::loaded, std::move(list), {}}; }
    static LookupState failed(QString text) { return {Kind::failed, T{}, std::move(text)}; }

    bool isIdle() const { return kind == Kind::idle; }
    bool isLoading() const { return kind == Kind::loading; }
    bool isLoaded() const { return kind == Kind::loaded; }
    bool isFailed() const { return kind == Kind::failed; }

    friend bool operator==(const LookupState&, const LookupState&) = default;
};
