#include "Scratchpad.h"

#include "model/Clock.h"
#include "model/Uuid.h"
#include "model/WholeFile.h"
#include "platform/Defaults.h"
#include "platform/StandIn.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(scratchpadLog, "tessellon.scratchpad")

namespace {

// Dates are stored as seconds since the start of 2001 (UTC), as the file
// format of earlier releases has them.
const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

std::optional<QString> stringField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<ScratchOutput> decodeOutput(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = stringField(object, "id");
    const auto name = stringField(object, "name");
    const auto from = stringField(object, "from");
    const auto text = stringField(object, "text");
    const QJsonValue savedAt = object.value(QLatin1StringView("savedAt"));
    if (!id || !name || !from || !text || !savedAt.isDouble() || !std::isfinite(savedAt.toDouble()))
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(*id);
    if (id->size() != 36 || uuid.isNull())
        return std::nullopt;
    const qint64 msecs = std::llround(savedAt.toDouble() * 1000.0);
    return ScratchOutput{uuid.toString(QUuid::WithoutBraces).toUpper(), *name, *from, *text,
                         referenceDate().addMSecs(msecs)};
}

QJsonObject encodeOutput(const ScratchOutput& output) {
    QJsonObject object;
    object.insert(QStringLiteral("id"), output.id.toUpper());
    object.insert(QStringLiteral("name"), output.name);
    object.insert(QStringLiteral("from"), output.from);
    object.insert(QStringLiteral("text"), output.text);
    object.insert(QStringLiteral("savedAt"), double(referenceDate().msecsTo(output.savedAt)) / 1000.0);
    return object;
}

} // namespace

Scratchpad::Scratchpad(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath) {
    load();
}

Scratchpad& Scratchpad::shared() {
    static Scratchpad* const instance = new Scratchpad(defaultPath());
    return *instance;
}

QString Scratchpad::defaultPath(const UserDefaults& defaults) {
    // Only a full path is taken: a relative one would land wherever the
    // program happened to be started.
    const QString override = Defaults::scratchpadFile.value(defaults);
    if (!override.isEmpty() && QDir::isAbsolutePath(override))
        return override;
    return StandIn::appSupport().toLocalFile() + QStringLiteral("/Tessellon/Scratchpad.json");
}

QString Scratchpad::defaultPath() {
    return defaultPath(UserDefaults::standard());
}

void Scratchpad::setOutputs(const QList<ScratchOutput>& outputs) {
    m_outputs = outputs;
    emit changed();
}

void Scratchpad::setNotes(const QString& notes) {
    if (notes == m_notes)
        return;
    m_notes = notes;
    emit changed();
    save();
}

void Scratchpad::add(const QString& name, const QString& from, const QString& text) {
    keep(ScratchOutput{Uuid::make(), name, from, text, Clock::now()});
}

void Scratchpad::keep(const ScratchOutput& output) {
    m_outputs.prepend(output);
    emit changed();
    save();
}

void Scratchpad::remove(const QString& id) {
    m_outputs.removeIf([&](const ScratchOutput& output) { return output.id == id; });
    emit changed();
    save();
}

void Scratchpad::clear() {
    m_outputs.clear();
    emit changed();
    setNotes(QString());
    save();
}

void Scratchpad::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    // From here on a file is in the way: unless it decodes, it is kept.
    m_unreadableFile = true;
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject root = document.object();
    const QJsonValue outputs = root.value(QLatin1StringView("outputs"));
    const QJsonValue notes = root.value(QLatin1StringView("notes"));
    if (!outputs.isArray() || !notes.isString())
        return;
    QList<ScratchOutput> decoded;
    for (const QJsonValue& value : outputs.toArray()) {
        const std::optional<ScratchOutput> output = decodeOutput(value);
        if (!output)
            return;
        decoded.append(*output);
    }
    m_outputs = decoded;
    m_notes = notes.toString();
    m_unreadableFile = false;
}

void Scratchpad::save() {
    // The kept outputs can hold serial numbers, user names and secrets shown by a
    // tool: a folder made for them is the user's alone, and so is the file.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (m_unreadableFile) {
        // What could not be read may still be the user's; move it aside
        // rather than replace it. When it cannot be moved, nothing is written.
        const QString aside = m_filePath + QStringLiteral(".unreadable-") +
                              Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        if (QFile::exists(m_filePath)) {
            if (!QFile::rename(m_filePath, aside)) {
                qCWarning(scratchpadLog,
                          "The unreadable scratchpad %s could not be moved aside; not saving over it.",
                          qUtf8Printable(m_filePath));
                setSaveProblem(QStringLiteral("The file there can't be read and couldn't be moved aside."));
                return;
            }
            m_setAsidePath = aside;
            qCWarning(scratchpadLog, "The unreadable scratchpad was moved to %s.", qUtf8Printable(aside));
        }
        m_unreadableFile = false;
    }
    QJsonArray outputs;
    for (const ScratchOutput& output : m_outputs)
        outputs.append(encodeOutput(output));
    QJsonObject root;
    root.insert(QStringLiteral("outputs"), outputs);
    root.insert(QStringLiteral("notes"), m_notes);
    // The permissions go to the new file before it replaces the old one, so no
    // moment leaves the outputs readable by others (a new file would be 0644).
    setSaveProblem(WholeFile::save(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Compact),
                                   QFile::ReadOwner | QFile::WriteOwner)
                       .value_or(QString()));
}

void Scratchpad::setSaveProblem(const QString& problem) {
    if (!problem.isEmpty())
        // The reason and the path only: what the user kept stays out of the log.
        qCWarning(scratchpadLog, "Could not save the scratchpad to %s: %s", qUtf8Printable(m_filePath),
                  qUtf8Printable(problem));
    if (problem == m_saveProblem)
        return;
    m_saveProblem = problem;
    emit changed();
}
