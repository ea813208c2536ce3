#include "StringOrArray.h"

namespace StringOrArray {

std::optional<ConfigValue> write(const QStringList& list, const std::optional<ConfigValue>& original) {
    if (list.isEmpty())
        return std::nullopt;
    if (list.size() == 1 && original && original->isString())
        return ConfigValue(list.first());
    return ConfigValue::strings(list);
}

std::optional<ConfigValue> appending(const QString& item, const std::optional<ConfigValue>& value) {
    const QStringList list = value ? value->stringList() : QStringList();
    if (list.contains(item))
        return value;
    if (list.isEmpty())
        return ConfigValue(item);
    return ConfigValue::strings(list + QStringList{item});
}

} // namespace StringOrArray
