#pragma once

#include "model/ValueBinding.h"

#include <QString>

#include <optional>

// The reading and writing rules of one image-source value that may carry a
// separate dark-mode source: a plain string, or a dictionary with "light" and
// "dark" (always written in that order). Keeps no state of its own: every read
// sees the stored value. The static forms are the same rules on a value.
class IconPickerModel {
public:
    explicit IconPickerModel(ValueBinding value);

    // A string value itself; any dictionary's "light" entry when it is a string;
    // else empty.
    QString lightString() const { return lightString(m_value.get()); }
    // A dictionary's "dark" entry when it is a string; else empty.
    QString darkString() const { return darkString(m_value.get()); }
    bool hasDarkVariant() const;

    // On a light/dark dictionary: both entries, the dark one kept (also for an empty
    // text). Otherwise the string, or no value for an empty text.
    void writeLight(const QString& text) const { m_value.set(writingLight(m_value.get(), text)); }
    // Always a light/dark dictionary with the current light text.
    void writeDark(const QString& text) const { m_value.set(writingDark(m_value.get(), text)); }
    // A light/dark dictionary becomes its light text (none when empty); anything
    // else becomes a dictionary whose dark entry starts as a copy of the light one.
    void toggleDark() const { m_value.set(toggledDark(m_value.get())); }

    const ValueBinding& value() const { return m_value; }

    static QString lightString(const std::optional<ConfigValue>& value);
    static QString darkString(const std::optional<ConfigValue>& value);
    static std::optional<ConfigValue> writingLight(const std::optional<ConfigValue>& value,
                                                   const QString& text);
    static std::optional<ConfigValue> writingDark(const std::optional<ConfigValue>& value,
                                                  const QString& text);
    static std::optional<ConfigValue> toggledDark(const std::optional<ConfigValue>& value);
    // "light" first, "dark" second.
    static ConfigValue lightDark(const QString& light, const QString& dark);

private:
    ValueBinding m_value;
};
