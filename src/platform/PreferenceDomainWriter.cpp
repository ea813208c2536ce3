#include "PreferenceDomainWriter.h"

#include "PlistFile.h"

#include "model/PlistCodec.h"
#include "model/WholeFile.h"

#include <QDir>
#include <QFileInfo>

QString PreferenceDomainWriter::defaultFolder() {
    return QDir::homePath() + QStringLiteral("/Library/Preferences");
}

PreferenceDomainWriter::PreferenceDomainWriter(QString folder) : m_folder(std::move(folder)) {}

QString PreferenceDomainWriter::path(const QString& domain) const {
    return m_folder + QLatin1Char('/') + domain + QStringLiteral(".plist");
}

std::optional<ConfigDict> PreferenceDomainWriter::read(const QString& domain) const {
    return PlistFile::readDictionary(path(domain));
}

std::optional<ConfigDict> PreferenceDomainWriter::current(const QString& domain) const {
    if (!QFileInfo::exists(path(domain)))
        return ConfigDict();
    return read(domain);
}

bool PreferenceDomainWriter::write(const QString& domain, const ConfigDict& config) const {
    std::optional<ConfigDict> dict = current(domain);
    if (!dict)
        return false;
    for (const QString& key : QStringList(dict->keys()))
        if (!config.contains(key))
            dict->remove(key);
    for (const auto& [key, value] : config)
        dict->insert(key, value);
    return save(domain, *dict);
}

bool PreferenceDomainWriter::removeKeys(const QString& domain, const QStringList& keys) const {
    std::optional<ConfigDict> dict = current(domain);
    if (!dict)
        return false;
    for (const QString& key : keys)
        dict->remove(key);
    return save(domain, *dict);
}

bool PreferenceDomainWriter::save(const QString& domain, const ConfigDict& dict) const {
    if (!QDir().mkpath(m_folder))
        return false;
    return !WholeFile::save(path(domain), PlistCodec::encodeData(ConfigValue(dict)));
}
