#include "ProjectDocument.h"

#include "PlistCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

[[noreturn]] void damaged(const QString& detail) {
    throw ProjectDocumentError(QStringLiteral("The project file is damaged: %1").arg(detail));
}

QString child(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QJsonValue required(const QJsonObject& object, const QString& path, const QString& key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        damaged(QStringLiteral("“%1” is missing.").arg(child(path, key)));
    return *it;
}

QString string(const QJsonObject& object, const QString& path, const QString& key) {
    const QJsonValue v = required(object, path, key);
    if (!v.isString())
        damaged(QStringLiteral("“%1” is not a text.").arg(child(path, key)));
    return v.toString();
}

QJsonObject object(const QJsonObject& parent, const QString& path, const QString& key) {
    const QJsonValue v = required(parent, path, key);
    if (!v.isObject())
        damaged(QStringLiteral("“%1” is not an object.").arg(child(path, key)));
    return v.toObject();
}

QMap<QString, QString> stringMap(const QJsonObject& parent, const QString& path, const QString& key) {
    const QJsonObject o = object(parent, path, key);
    QMap<QString, QString> out;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isString())
            damaged(QStringLiteral("“%1” is not a text.").arg(child(child(path, key), it.key())));
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

// ISO 8601 with a zone designator; fractions of a second are accepted.
QDateTime date(const QJsonObject& object, const QString& path, const QString& key) {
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
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw ProjectDocumentError(QStringLiteral("The project file is not valid JSON (line %1: %2).")
                                       .arg(lineOfOffset(bytes, error.offset))
                                       .arg(error.errorString()));
    if (!doc.isObject())
        throw ProjectDocumentError(QStringLiteral("The file does not hold an Ondrel project."));
    const QJsonObject root = doc.object();
    const QString top;

    ProjectModel::Snapshot s;
    const QJsonValue version = required(root, top, QStringLiteral("version"));
    const double v = version.toDouble(std::nan(""));
    if (!version.isDouble() || v != std::trunc(v) || std::abs(v) > 9.0e15)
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
    const QJsonObject metadata = object(root, top, m);
    s.metadata.organization = string(metadata, m, QStringLiteral("organization"));
    s.metadata.displayName = string(metadata, m, QStringLiteral("displayName"));
    s.metadata.identifierPrefix = string(metadata, m, QStringLiteral("identifierPrefix"));
    s.metadata.profileUUID = string(metadata, m, QStringLiteral("profileUUID"));
    s.metadata.payloadUUIDs = stringMap(metadata, m, QStringLiteral("payloadUUIDs"));

    const QJsonValue icons = required(root, top, QStringLiteral("iconLibrary"));
    if (!icons.isArray())
        damaged(QStringLiteral("“iconLibrary” is not a list."));
    const QJsonArray iconList = icons.toArray();
    for (qsizetype i = 0; i < iconList.size(); ++i) {
        const QString path = QStringLiteral("iconLibrary[%1]").arg(i);
        if (!iconList.at(i).isObject())
            damaged(QStringLiteral("“%1” is not an object.").arg(path));
        const QJsonObject o = iconList.at(i).toObject();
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
