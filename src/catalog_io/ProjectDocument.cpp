#include "ProjectDocument.h"

#include "JSONCodec.h"

#include "model/PlistCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

[[noreturn]] void damaged(const QString& detail) {
    throw ProjectDocumentError(QStringLiteral("The project file is damaged: %1").arg(detail));
}

QString child(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

const ConfigValue& required(const ConfigDict& object, const QString& path, const QString& key) {
    const ConfigValue* v = object.find(key);
    if (!v)
        damaged(QStringLiteral("“%1” is missing.").arg(child(path, key)));
    return *v;
}

QString string(const ConfigDict& object, const QString& path, const QString& key) {
    const QString* text = required(object, path, key).asString();
    if (!text)
        damaged(QStringLiteral("“%1” is not a text.").arg(child(path, key)));
    return *text;
}

const ConfigDict& object(const ConfigDict& parent, const QString& path, const QString& key) {
    const ConfigDict* o = required(parent, path, key).asDict();
    if (!o)
        damaged(QStringLiteral("“%1” is not an object.").arg(child(path, key)));
    return *o;
}

QMap<QString, QString> stringMap(const ConfigDict& parent, const QString& path, const QString& key) {
    QMap<QString, QString> out;
    for (const ConfigDict::Entry entry : object(parent, path, key)) {
        const QString* text = entry.value.asString();
        if (!text)
            damaged(QStringLiteral("“%1” is not a text.").arg(child(child(path, key), entry.key)));
        out.insert(entry.key, *text);
    }
    return out;
}

// ISO 8601 with a zone designator; fractions of a second are accepted.
QDateTime date(const ConfigDict& object, const QString& path, const QString& key) {
    const QString text = string(object, path, key);
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:?\\d{2})")));
    QDateTime d;
    if (form.match(text).hasMatch())
        d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid())
        damaged(QStringLiteral("“%1” is not a date.").arg(child(path, key)));
    return d.toUTC();
}

int lineOfOffset(const QByteArray& bytes, int offset) {
    return 1 + int(bytes.left(offset).count('\n'));
}

// The domains' property lists are long texts full of escapes, which the platform's
// parser appends a character at a time: our reader takes them in runs. It accepts
// exactly the files that parser accepts and reads them as it does, but for keeping a
// text's leading U+FEFF (which that parser drops where the text holds no escape), so
// what this program wrote comes back whatever else the file holds. The platform's
// parser only names the fault of a file ours refuses.
ConfigValue parsed(const QByteArray& bytes) {
    try {
        return JSONCodec::decodeAsPlatform(bytes);
    } catch (const JSONCodec::ParseError& ours) {
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw ProjectDocumentError(QStringLiteral("The project file is not valid JSON (line %1: %2).")
                                           .arg(lineOfOffset(bytes, error.offset))
                                           .arg(error.errorString()));
        throw ProjectDocumentError(
            QStringLiteral("The project file is not valid JSON: %1").arg(ours.message()));
    }
}

} // namespace

QByteArray ProjectDocument::encode(const ProjectModel::Snapshot& snapshot) {
    QJsonObject metadata;
    metadata.insert(QStringLiteral("organization"), snapshot.metadata.organization);
    metadata.insert(QStringLiteral("displayName"), snapshot.metadata.displayName);
    metadata.insert(QStringLiteral("identifierPrefix"), snapshot.metadata.identifierPrefix);
    metadata.insert(QStringLiteral("profileUUID"), snapshot.metadata.profileUUID);
    QJsonObject payloadUUIDs;
    for (auto it = snapshot.metadata.payloadUUIDs.constBegin();
         it != snapshot.metadata.payloadUUIDs.constEnd(); ++it)
        payloadUUIDs.insert(it.key(), it.value());
    metadata.insert(QStringLiteral("payloadUUIDs"), payloadUUIDs);

    QJsonArray icons;
    for (const UploadedIcon& icon : snapshot.iconLibrary) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), icon.id);
        o.insert(QStringLiteral("name"), icon.name);
        o.insert(QStringLiteral("url"), icon.url);
        o.insert(QStringLiteral("originalFileName"), icon.originalFileName);
        o.insert(QStringLiteral("server"), icon.server);
        o.insert(QStringLiteral("uploadedAt"), PlistCodec::isoString(icon.uploadedAt));
        icons.append(o);
    }

    QJsonObject domains;
    for (auto it = snapshot.domains.constBegin(); it != snapshot.domains.constEnd(); ++it)
        domains.insert(it.key(), it.value());

    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("target"), rawValue(snapshot.target));
    root.insert(QStringLiteral("activeTab"), rawValue(snapshot.activeTab));
    root.insert(QStringLiteral("metadata"), metadata);
    root.insert(QStringLiteral("iconLibrary"), icons);
    root.insert(QStringLiteral("domains"), domains);
    // QJsonObject keeps its keys sorted, which is the order the file wants.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ProjectModel::Snapshot ProjectDocument::decode(const QByteArray& bytes) {
    const ConfigValue document = parsed(bytes);
    const ConfigDict* dict = document.asDict();
    if (!dict)
        throw ProjectDocumentError(QStringLiteral("The file does not hold an Ondrel project."));
    const ConfigDict& root = *dict;
    const QString top;

    ProjectModel::Snapshot s;
    const ConfigValue& version = required(root, top, QStringLiteral("version"));
    const double v = version.asInt()    ? double(*version.asInt())
                     : version.asReal() ? *version.asReal()
                                        : std::nan("");
    if (!(v == std::trunc(v)) || std::abs(v) > 9.0e15)
        damaged(QStringLiteral("“version” is not a whole number."));
    s.version = qint64(v);

    const QString target = string(root, top, QStringLiteral("target"));
    const auto t = mdmTargetFromRaw(target);
    if (!t)
        damaged(QStringLiteral("“target” names the unknown target “%1”.").arg(target));
    s.target = *t;

    const QString tab = string(root, top, QStringLiteral("activeTab"));
    const auto a = productTabFromRaw(tab);
    if (!a)
        damaged(QStringLiteral("“activeTab” names the unknown tab “%1”.").arg(tab));
    s.activeTab = *a;

    const QString m = QStringLiteral("metadata");
    const ConfigDict& metadata = object(root, top, m);
    s.metadata.organization = string(metadata, m, QStringLiteral("organization"));
    s.metadata.displayName = string(metadata, m, QStringLiteral("displayName"));
    s.metadata.identifierPrefix = string(metadata, m, QStringLiteral("identifierPrefix"));
    s.metadata.profileUUID = string(metadata, m, QStringLiteral("profileUUID"));
    s.metadata.payloadUUIDs = stringMap(metadata, m, QStringLiteral("payloadUUIDs"));

    const ConfigArray* iconList = required(root, top, QStringLiteral("iconLibrary")).asArray();
    if (!iconList)
        damaged(QStringLiteral("“iconLibrary” is not a list."));
    for (qsizetype i = 0; i < iconList->size(); ++i) {
        const QString path = QStringLiteral("iconLibrary[%1]").arg(i);
        const ConfigDict* entry = iconList->at(i).asDict();
        if (!entry)
            damaged(QStringLiteral("“%1” is not an object.").arg(path));
        const ConfigDict& o = *entry;
        UploadedIcon icon;
        icon.id = string(o, path, QStringLiteral("id"));
        icon.name = string(o, path, QStringLiteral("name"));
        icon.url = string(o, path, QStringLiteral("url"));
        icon.originalFileName = string(o, path, QStringLiteral("originalFileName"));
        icon.server = string(o, path, QStringLiteral("server"));
        icon.uploadedAt = date(o, path, QStringLiteral("uploadedAt"));
        s.iconLibrary.append(icon);
    }

    s.domains = stringMap(root, top, QStringLiteral("domains"));
    return s;
}

QByteArray ProjectDocument::save(const ProjectModel& model) {
    return encode(model.snapshot());
}

std::unique_ptr<ProjectModel> ProjectDocument::open(const QByteArray& bytes) {
    const ProjectModel::Snapshot snapshot = decode(bytes);
    auto model = std::make_unique<ProjectModel>();
    try {
        model->apply(snapshot);
    } catch (const PlistCodec::DecodeError& e) {
        throw ProjectDocumentError(e.message());
    }
    return model;
}
