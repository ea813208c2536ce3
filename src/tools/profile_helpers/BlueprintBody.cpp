#include "BlueprintBody.h"

#include "catalog_io/GraphemeBoundaries.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"

namespace BlueprintBody {

namespace {

// The first `limit` user-perceived characters, so a cut never splits one.
QString firstCharacters(const QString& text, qsizetype limit) {
    GraphemeBoundaries boundaries(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    qsizetype count = 0;
    for (qsizetype j = 1; j <= text.size(); ++j) {
        if (!boundaries.isBoundary(j))
            continue;
        if (++count == limit)
            return text.left(j);
    }
    return text;
}

} // namespace

QVariantMap create(const QString& name, const QString& description, const QStringList& deviceGroups,
                   const QVariantList& components) {
    QVariantMap body{
        {"name", firstCharacters(name, 200)},
        {"scope", QVariantMap{{"deviceGroups", QVariant(deviceGroups).toList()}}},
        {"steps", QVariantList{QVariantMap{{"name", "Step 1"}, {"components", components}}}},
    };
    if (!description.isEmpty())
        body.insert("description", firstCharacters(description, 2000));
    return body;
}

QVariantMap profileComponent(const QString& displayName, const QString& payloadType,
                             const ConfigDict& content) {
    QVariantMap payload{{"payloadType", payloadType}};
    for (const auto& entry : content)
        payload.insert(entry.key, jsonSafe(entry.value));
    return QVariantMap{
        {"identifier", "com.jamf.ddm-configuration-profile"},
        {"configuration",
         QVariantMap{{"payloadDisplayName", displayName}, {"payloadContent", QVariantList{payload}}}},
    };
}

QVariantMap declarationsComponent(const QList<Declaration>& declarations) {
    QVariantList list;
    qint64 key = 0;
    for (const Declaration& d : declarations) {
        list.append(QVariantMap{{"type", d.type},
                                {"channelType", d.channel},
                                {"kind", "CONFIGURATION"},
                                {"payload", d.payload},
                                {"payloadKey", ++key}});
    }
    return QVariantMap{
        {"identifier", "com.jamf.ddm.custom-declarations"},
        {"configuration", QVariantMap{{"declarations", list}}},
    };
}

QVariant jsonSafe(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::QDateTime:
        return PlistCodec::isoString(value.toDateTime());
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = jsonSafe(*it);
        return map;
    }
    case QMetaType::QVariantHash: {
        QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            *it = jsonSafe(*it);
        return hash;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = jsonSafe(element);
        return list;
    }
    default:
        return value;
    }
}

QVariant jsonSafe(const ConfigValue& value) {
    switch (value.kind()) {
    case ConfigValue::Kind::string:
        return value.string();
    case ConfigValue::Kind::boolean:
        return *value.asBool();
    case ConfigValue::Kind::integer:
        return *value.asInt();
    case ConfigValue::Kind::real:
        return *value.asReal();
    case ConfigValue::Kind::date:
        return PlistCodec::isoString(*value.asDate());
    case ConfigValue::Kind::data:
        return QString::fromLatin1(value.asData()->toBase64());
    case ConfigValue::Kind::array: {
        QVariantList list;
        for (const ConfigValue& element : value.array())
            list.append(jsonSafe(element));
        return list;
    }
    case ConfigValue::Kind::dict: {
        QVariantMap map;
        for (const auto& entry : value.dict())
            map.insert(entry.key, jsonSafe(entry.value));
        return map;
    }
    }
    return {};
}

} // namespace BlueprintBody
