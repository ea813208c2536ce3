#include "services/IconLibraryStore.h"

#include "model/WholeFile.h"
#include "platform/StandIn.h"
#include "services/JamfProClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>

namespace {

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kUrl = QStringLiteral("url");
const QString kOriginalFileName = QStringLiteral("originalFileName");
const QString kServer = QStringLiteral("server");
const QString kUploadedAt = QStringLiteral("uploadedAt");

QString dateText(const QDateTime& date) {
    return date.toUTC().toString(Qt::ISODate);
}

// ISO 8601 date-time as the encoder writes it: to the second, with "Z" or an offset,
// never with fractions.
std::optional<QDateTime> parseDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

} // namespace

IconLibraryStore& IconLibraryStore::shared() {
    static IconLibraryStore* const store = new IconLibraryStore(defaultFilePath());
    return *store;
}

QString IconLibraryStore::defaultFilePath() {
    return StandIn::appSupport().toLocalFile() + QStringLiteral("/Plumora/icon-library.json");
}

IconLibraryStore::IconLibraryStore(QString filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)) {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (file.open(QIODevice::ReadOnly)) {
        if (auto decoded = decode(file.readAll())) {
            m_icons = std::move(*decoded);
            return;
        }
    }
    m_unreadableFileInPlace = true;
}

std::optional<QString> IconLibraryStore::hostKey(const QString& server) {
    return JamfProClient::serverHost(server);
}

int IconLibraryStore::discoveryMark(const QString& server) const {
    return m_discoveryMark.value(hostKey(server).value_or(QString()), 0);
}

void IconLibraryStore::advanceDiscoveryMark(const QString& server, int number) {
    int& mark = m_discoveryMark[hostKey(server).value_or(QString())];
    mark = std::max(mark, number);
}

bool IconLibraryStore::sameIcon(const UploadedIcon& a, const UploadedIcon& b) {
    return a.id == b.id && hostKey(a.server) == hostKey(b.server);
}

QList<UploadedIcon> IconLibraryStore::icons(const std::optional<QString>& server) const {
    if (!server)
        return m_icons;
    const std::optional<QString> key = hostKey(*server);
    if (!key)
        return m_icons;
    QList<UploadedIcon> result;
    for (const UploadedIcon& icon : m_icons)
        if (hostKey(icon.server) == key)
            result.append(icon);
    return result;
}

void IconLibraryStore::insert(const UploadedIcon& icon) {
    m_icons.removeIf([&](const UploadedIcon& known) { return sameIcon(known, icon); });
    m_icons.append(icon);
    emit iconsChanged();
    save();
}

void IconLibraryStore::merge(const QList<UploadedIcon>& icons) {
    if (icons.isEmpty())
        return;
    bool appended = false;
    for (const UploadedIcon& icon : icons) {
        const bool known = std::any_of(m_icons.cbegin(), m_icons.cend(),
                                       [&](const UploadedIcon& k) { return sameIcon(k, icon); });
        if (!known) {
            m_icons.append(icon);
            appended = true;
        }
    }
    if (appended)
        emit iconsChanged();
    save();
}

void IconLibraryStore::remove(const QString& id, const QString& server) {
    const std::optional<QString> key = hostKey(server);
    const qsizetype removed =
        m_icons.removeIf([&](const UploadedIcon& k) { return k.id == id && hostKey(k.server) == key; });
    if (removed > 0)
        emit iconsChanged();
    save();
}

bool IconLibraryStore::setUnreadableFileAside(QString& error) {
    if (!QFileInfo::exists(m_filePath)) {
        m_unreadableFileInPlace = false;
        return true;
    }
    QString aside = m_filePath + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_filePath + QStringLiteral(".unreadable-%1").arg(n);
    if (!QFile::rename(m_filePath, aside)) {
        error = QStringLiteral("could not move the unreadable library file aside");
        return false;
    }
    m_unreadableFileInPlace = false;
    return true;
}

void IconLibraryStore::save() {
    QString error;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("could not create the folder ") + folder;
    } else if (!m_unreadableFileInPlace || setUnreadableFileAside(error)) {
        error = WholeFile::save(m_filePath, encode(m_icons)).value_or(QString());
    }
    if (!error.isEmpty())
        qWarning().noquote() << QStringLiteral("IconLibraryStore save failed: ") + error;
    const QString problem =
        error.isEmpty() ? QString() : QStringLiteral("The icon library couldn't be saved: ") + error;
    if (problem != m_saveProblem) {
        m_saveProblem = problem;
        emit saveProblemChanged();
    }
}

QByteArray IconLibraryStore::encode(const QList<UploadedIcon>& icons) {
    // QJsonObject keeps its keys sorted, which is the order the file promises.
    QJsonArray array;
    for (const UploadedIcon& icon : icons) {
        array.append(QJsonObject{{kId, icon.id},
                                 {kName, icon.name},
                                 {kUrl, icon.url},
                                 {kOriginalFileName, icon.originalFileName},
                                 {kServer, icon.server},
                                 {kUploadedAt, dateText(icon.uploadedAt)}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

std::optional<QList<UploadedIcon>> IconLibraryStore::decode(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<UploadedIcon> icons;
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject object = value.toObject();
        for (const QString& key : {kId, kName, kUrl, kOriginalFileName, kServer, kUploadedAt})
            if (!object.value(key).isString())
                return std::nullopt;
        const std::optional<QDateTime> date = parseDate(object.value(kUploadedAt).toString());
        if (!date)
            return std::nullopt;
        icons.append(UploadedIcon{object.value(kId).toString(), object.value(kName).toString(),
                                  object.value(kUrl).toString(), object.value(kOriginalFileName).toString(),
                                  object.value(kServer).toString(), *date});
    }
    return icons;
}
