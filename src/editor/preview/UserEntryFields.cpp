#include "UserEntryFields.h"

#include "BoundedPattern.h"

namespace {

QString dictText(const ConfigValue& spec, const QString& key) {
    if (const ConfigDict* d = spec.asDict())
        if (const ConfigValue* v = d->find(key))
            return v->displayString().value_or(QString());
    return {};
}

} // namespace

namespace UserEntryFields {

const QList<std::pair<QString, QString>>& order() {
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("userID"), QStringLiteral("User ID")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("endUsername"), QStringLiteral("Account Name")},
        {QStringLiteral("realname"), QStringLiteral("Full Name")},
        {QStringLiteral("position"), QStringLiteral("Position")},
        {QStringLiteral("phone"), QStringLiteral("Phone")},
        {QStringLiteral("department"), QStringLiteral("Department")},
        {QStringLiteral("building"), QStringLiteral("Building")},
        {QStringLiteral("room"), QStringLiteral("Room")},
        {QStringLiteral("assetTag"), QStringLiteral("Asset Tag")},
        {QStringLiteral("computerName"), QStringLiteral("Computer Name")},
    };
    return table;
}

QList<Row> configured(const ConfigDict& userEntry) {
    QList<Row> rows;
    for (const auto& [key, label] : order())
        if (const ConfigValue* spec = userEntry.find(key))
            rows.append({key, label, *spec});
    return rows;
}

QString initialValue(const ConfigValue& spec) {
    if (spec.isString() || spec.isLocalizedDict())
        if (auto text = spec.displayString())
            return *text;
    if (const ConfigDict* d = spec.asDict()) {
        if (const ConfigValue* def = d->find(QStringLiteral("default")))
            if (auto text = def->displayString(); text && !text->isEmpty())
                return *text;
        if (const ConfigValue* opts = d->find(QStringLiteral("options")))
            return opts->stringList().value(0);
    }
    return {};
}

bool isValid(const QString& value, const ConfigValue& spec) {
    const ConfigDict* d = spec.asDict();
    if (!d)
        return true;
    const ConfigValue* validation = d->find(QStringLiteral("validation"));
    if (!validation || !validation->isString() || validation->string().isEmpty())
        return true;
    return BoundedPattern::matchesWhole(validation->string(), value) != BoundedPattern::Result::noMatch;
}

std::optional<ConfigDict> applying(const QMap<QString, QString>& values,
                                   const std::optional<ConfigDict>& userEntry) {
    if (!userEntry)
        return std::nullopt;
    if (values.isEmpty())
        return userEntry;
    ConfigDict out = *userEntry;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const ConfigValue* stored = out.find(it.key());
        if (!stored)
            continue;
        if (const ConfigDict* spec = stored->asDict()) {
            ConfigDict changed = *spec;
            changed.set(QStringLiteral("default"), ConfigValue(it.value()));
            out.set(it.key(), ConfigValue(std::move(changed)));
        } else {
            out.set(it.key(), ConfigValue(it.value()));
        }
    }
    return out;
}

QString label(const Row& row) {
    const QString text = dictText(row.spec, QStringLiteral("label"));
    return text.isEmpty() ? row.label : text;
}

QStringList options(const ConfigValue& spec) {
    if (const ConfigDict* d = spec.asDict())
        if (const ConfigValue* opts = d->find(QStringLiteral("options")))
            return opts->stringList();
    return {};
}

QString placeholder(const ConfigValue& spec) {
    return dictText(spec, QStringLiteral("placeholder"));
}

QString validationMessage(const ConfigValue& spec) {
    return dictText(spec, QStringLiteral("validationMessage"));
}

} // namespace UserEntryFields
