#include "model/ValueBinding.h"

#include "model/ConfigDict.h"

ValueBinding::ValueBinding(Getter get, Setter set, Observer observe, QString keyPath)
    : m_get(std::move(get)), m_set(std::move(set)), m_observe(std::move(observe)),
      m_keyPath(std::move(keyPath)) {}

QString ValueBinding::textKeyPath() const {
    const std::optional<QString> entry = shownEntry(get());
    return entry ? m_keyPath + QLatin1Char('.') + *entry : m_keyPath;
}

std::optional<ConfigValue> ValueBinding::get() const {
    return m_get ? m_get() : std::nullopt;
}

void ValueBinding::set(const std::optional<ConfigValue>& value) const {
    if (m_set)
        m_set(value);
}

QMetaObject::Connection ValueBinding::observe(QObject* receiver, std::function<void()> changed) const {
    return m_observe ? m_observe(receiver, std::move(changed)) : QMetaObject::Connection();
}

QString ValueBinding::text() const {
    const std::optional<ConfigValue> value = get();
    if (!value)
        return {};
    if (const QString* s = value->asString())
        return *s;
    return value->displayString().value_or(QString());
}

std::optional<QString> ValueBinding::shownEntry(const std::optional<ConfigValue>& value) {
    if (!value || !value->isDict())
        return std::nullopt;
    const ConfigDict& dict = value->dict();
    if (value->isLightDarkDict()) {
        const ConfigValue* light = dict.find(QStringLiteral("light"));
        if (light && light->displayString())
            return QStringLiteral("light");
        return dict.contains(QStringLiteral("dark")) ? QStringLiteral("dark") : QStringLiteral("light");
    }
    if (value->isLocalizedDict()) {
        const ConfigValue* en = dict.find(QStringLiteral("en"));
        if (en && en->displayString())
            return QStringLiteral("en");
        return dict.keys().first();
    }
    return std::nullopt;
}

void ValueBinding::setText(const QString& text, bool keepEmpty) const {
    const bool remove = text.isEmpty() && !keepEmpty;
    const std::optional<ConfigValue> current = get();
    if (const std::optional<QString> entry = shownEntry(current)) {
        ConfigDict dict = current->dict();
        dict.set(*entry, remove ? std::nullopt : std::optional<ConfigValue>(ConfigValue(text)));
        set(dict.isEmpty() ? std::nullopt : std::optional<ConfigValue>(ConfigValue(dict)));
        return;
    }
    set(remove ? std::nullopt : std::optional<ConfigValue>(ConfigValue(text)));
}
