#pragma once

#include "model/ConfigValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ConfigDict;

// Request bodies of Jamf Platform API blueprints and their components, as loosely
// typed maps that the client writes as compact JSON.
namespace BlueprintBody {

struct Declaration {
    QString type;
    QString channel;
    QVariantMap payload;
};

// The name cut to 200 and the description to 2000 user-perceived characters; an
// empty description leaves its key out.
QVariantMap create(const QString& name, const QString& description, const QStringList& deviceGroups,
                   const QVariantList& components);

QVariantMap profileComponent(const QString& displayName, const QString& payloadType,
                             const ConfigDict& content);

QVariantMap declarationsComponent(const QList<Declaration>& declarations);

// Raw data becomes Base64 text and dates ISO 8601 text in UTC, at any depth.
QVariant jsonSafe(const QVariant& value);
QVariant jsonSafe(const ConfigValue& value);

} // namespace BlueprintBody
