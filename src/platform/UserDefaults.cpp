#include "UserDefaults.h"

#include "model/PlistCodec.h"
#include "model/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(defaultsLog, "tessellon.defaults")

template <typename T, typename Get>
std::optional<T> typed(const ConfigDict& values, const QString& key, Get get) {
    const ConfigValue* v = values.find(key);
    if (!v)
        return std::nullopt;
    if (const auto* payload = get(*v))
        return T(*payload);
    return std::nullopt;
}
} // namespace

UserDefaults::UserDefaults(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath) {
    load();
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessellon/com.brisvale.Plumora.plist");
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults* const instance = new UserDefaults(standardFilePath());
    return *instance;
}

void UserDefaults::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        try {
            const ConfigValue root = PlistCodec::decode(file.readAll());
            if (const ConfigDict* dict = root.asDict()) {
                m_values = *dict;
                return;
            }
            problem = QStringLiteral("The file does not hold a dictionary.");
        } catch (const PlistCodec::DecodeError& e) {
            problem = e.message();
        }
    }
    file.close();
    // Keep what could not be read, so nothing the user had is lost by the next save.
    const QString aside = m_filePath + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (QFile::rename(m_filePath, aside)) {
        m_setAsidePath = aside;
    } else {
        problem += QStringLiteral(" It could not be moved aside, so changes are not saved.");
        m_filePath.clear();
        m_saved = false;
    }
    m_loadProblem = problem;
    qCWarning(defaultsLog, "User defaults could not be read: %s", qUtf8Printable(problem));
}

bool UserDefaults::tellLoadProblemOnce() {
    if (m_loadProblem.isEmpty() || m_loadProblemTold)
        return false;
    m_loadProblemTold = true;
    return true;
}

bool UserDefaults::save() {
    m_saved = false;
    if (m_filePath.isEmpty()) {
        m_saveProblem = QStringLiteral("The settings have no file to be saved in.");
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    if (const std::optional<QString> problem =
            WholeFile::save(m_filePath, PlistCodec::encodeData(ConfigValue(m_values)))) {
        qCWarning(defaultsLog, "User defaults could not be saved: %s", qUtf8Printable(*problem));
        m_saveProblem = *problem;
        return false;
    }
    m_saveProblem.clear();
    m_saved = true;
    return true;
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    return typed<QString>(m_values, key, [](const ConfigValue& v) { return v.asString(); });
}
std::optional<bool> UserDefaults::boolean(const QString& key) const {
    return typed<bool>(m_values, key, [](const ConfigValue& v) { return v.asBool(); });
}
std::optional<qint64> UserDefaults::integer(const QString& key) const {
    return typed<qint64>(m_values, key, [](const ConfigValue& v) { return v.asInt(); });
}
std::optional<double> UserDefaults::real(const QString& key) const {
    return typed<double>(m_values, key, [](const ConfigValue& v) { return v.asReal(); });
}
std::optional<QDateTime> UserDefaults::date(const QString& key) const {
    return typed<QDateTime>(m_values, key, [](const ConfigValue& v) { return v.asDate(); });
}
std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    return typed<QByteArray>(m_values, key, [](const ConfigValue& v) { return v.asData(); });
}
std::optional<ConfigArray> UserDefaults::array(const QString& key) const {
    return typed<ConfigArray>(m_values, key, [](const ConfigValue& v) { return v.asArray(); });
}
std::optional<ConfigDict> UserDefaults::dict(const QString& key) const {
    return typed<ConfigDict>(m_values, key, [](const ConfigValue& v) { return v.asDict(); });
}

bool UserDefaults::set(const QString& key, const ConfigValue& value) {
    const ConfigValue* old = m_values.find(key);
    const bool differs = !old || *old != value;
    // A value the file already holds is not written again: launch sets several
    // defaults to what they already are, and each save waits for the disk.
    if (!differs && m_saved)
        return true;
    m_values.insert(key, value);
    const bool saved = save();
    if (differs)
        emit changed(key);
    return saved;
}

bool UserDefaults::remove(const QString& key) {
    const bool present = m_values.contains(key);
    if (!present && m_saved)
        return true;
    m_values.remove(key);
    const bool saved = save();
    if (present)
        emit changed(key);
    return saved;
}

QMetaObject::Connection UserDefaults::observe(const QString& key, const QObject* context,
                                              std::function<void()> onChange) {
    return connect(this, &UserDefaults::changed, context,
                   [key, onChange = std::move(onChange)](const QString& k) {
                       if (k == key)
                           onChange();
                   });
}
