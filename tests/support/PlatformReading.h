#pragma once

// Whether JSONCodec::decodeAsPlatform reads a document as the platform's parser
// does: shared by the tests and the JSON fuzz target.
#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace platform_reading {

inline QString differenceIn(const ConfigValue& ours, const QJsonValue& platform, const QString& path) {
    const auto differs = [&](const QString& what) { return path + QStringLiteral(": ") + what; };
    switch (platform.type()) {
    case QJsonValue::Object: {
        const ConfigDict* dict = ours.asDict();
        if (!dict)
            return differs(QStringLiteral("not an object"));
        const QJsonObject object = platform.toObject();
        if (dict->size() != object.size())
            return differs(QStringLiteral("%1 keys, not %2").arg(dict->size()).arg(object.size()));
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const ConfigValue* item = dict->find(it.key());
            if (!item)
                return differs(QStringLiteral("no key ") + it.key());
            const QString d = differenceIn(*item, it.value(), path + QLatin1Char('.') + it.key());
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QJsonValue::Array: {
        const ConfigArray* list = ours.asArray();
        const QJsonArray array = platform.toArray();
        if (!list || list->size() != array.size())
            return differs(QStringLiteral("not a list of %1").arg(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString d = differenceIn(list->at(i), array.at(i), path + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QJsonValue::String: {
        const QString* text = ours.asString();
        if (!text)
            return differs(QStringLiteral("not a text"));
        if (*text != platform.toString())
            return differs(QStringLiteral("the text \"%1\", not \"%2\"").arg(*text, platform.toString()));
        return {};
    }
    case QJsonValue::Double: {
        const std::optional<double> number = ours.asInt()    ? std::optional<double>(double(*ours.asInt()))
                                             : ours.asReal() ? std::optional<double>(*ours.asReal())
                                                             : std::nullopt;
        if (!number || *number != platform.toDouble())
            return differs(QStringLiteral("not the number %1").arg(platform.toDouble(), 0, 'g', 17));
        return {};
    }
    case QJsonValue::Bool:
        return ours.asBool() && *ours.asBool() == platform.toBool() ? QString()
                                                                    : differs(QStringLiteral("not a bool"));
    case QJsonValue::Null:
        return ours.asData() && ours.asData()->isEmpty() ? QString()
                                                         : differs(QStringLiteral("not empty data"));
    default:
        return differs(QStringLiteral("an unexpected value"));
    }
}

// Empty when both refuse the document or both read the same values. The platform's
// parser drops a text's leading U+FEFF where the text holds no escape, which ours
// keeps; it keeps one given as an escape, so the values are compared with every
// U+FEFF of the document (but a byte order mark at its start) written as one. In a
// document it accepts, each of those stands inside a text.
inline QString disagreement(const QByteArray& document) {
    QJsonParseError error;
    QJsonDocument::fromJson(document, &error);
    std::optional<ConfigValue> ours;
    QString refusal;
    try {
        ours = JSONCodec::decodeAsPlatform(document);
    } catch (const JSONCodec::ParseError& e) {
        refusal = e.message();
    }
    const bool accepted = error.error == QJsonParseError::NoError;
    if (accepted != ours.has_value())
        return accepted ? QStringLiteral("ours refuses what the platform reads: ") + refusal
                        : QStringLiteral("ours reads what the platform refuses (") + error.errorString() +
                              QLatin1Char(')');
    if (!accepted)
        return {};
    const QByteArray mark("\xEF\xBB\xBF");
    const qsizetype start = document.startsWith(mark) ? mark.size() : 0;
    QByteArray escaped = document.mid(start);
    escaped.replace(mark, "\\uFEFF");
    const QJsonDocument platform = QJsonDocument::fromJson(document.left(start) + escaped, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("the platform refuses the document with U+FEFF escaped");
    return differenceIn(*ours,
                        platform.isObject() ? QJsonValue(platform.object()) : QJsonValue(platform.array()),
                        QStringLiteral("$"));
}

} // namespace platform_reading
