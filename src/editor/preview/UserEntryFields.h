#pragma once

#include "model/ConfigDict.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// The rules of Setup Manager's user-entry fields that the mock-up window and
// its panel share: the known field keys with their labels, the text a field
// starts with, whole-text validation, and writing entered values back into a
// copy of the "userEntry" configuration.
namespace UserEntryFields {

struct Row {
    QString key;
    QString label; // the default label of the key
    ConfigValue spec;
};

// The known fields in display order, as (key, default label).
const QList<std::pair<QString, QString>>& order();

// One row per known key present in `userEntry`, in display order.
QList<Row> configured(const ConfigDict& userEntry);
QString initialValue(const ConfigValue& spec);
// True unless the field's "validation" is a pattern that fails to match the whole
// value; a pattern that does not compile (or takes too long) accepts everything.
bool isValid(const QString& value, const ConfigValue& spec);
std::optional<ConfigDict> applying(const QMap<QString, QString>& values,
                                   const std::optional<ConfigDict>& userEntry);

// The row's label: the field's non-empty "label", else the default label.
QString label(const Row& row);
// The field's non-empty "options" list (a menu row), else empty (a text row).
QStringList options(const ConfigValue& spec);
// Display texts of the field's "placeholder" and "validationMessage" (empty when none).
QString placeholder(const ConfigValue& spec);
QString validationMessage(const ConfigValue& spec);

} // namespace UserEntryFields
