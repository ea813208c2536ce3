#include "JamfAgents.h"

#include "model/TextTrim.h"
#include "platform/PlistFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace JamfAgents {

namespace {

QString shownDate(const QDateTime& when) {
    const QLocale locale;
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

SystemExtension readLine(const QString& line) {
    SystemExtension ext;
    ext.found = true;
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
    ext.state = bracketed.match(line).captured(0);
    static const QRegularExpression teamID(QStringLiteral("^[A-Z0-9]{10}$"));
    for (const QString& raw : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        const QString column = trimmedSpacesAndTabs(raw);
        if (teamID.match(column).hasMatch()) {
            ext.team = column;
            break;
        }
    }
    ext.active =
        ext.state.contains(QLatin1String("activated")) && ext.state.contains(QLatin1String("enabled"));
    return ext;
}

} // namespace

const QStringList& appleMechanismPrefixes() {
    static const QStringList prefixes{
        QStringLiteral("builtin:"),          QStringLiteral("loginwindow:"),
        QStringLiteral("HomeDirMechanism:"), QStringLiteral("MCXMechanism:"),
        QStringLiteral("CryptoTokenKit:"),   QStringLiteral("PKINITMechanism:")};
    return prefixes;
}

QStringList loginMechanisms(const QString& output) {
    const std::optional<ConfigValue> value = PlistFile::decode(output.toUtf8());
    if (!value || !value->isDict())
        return {};
    const ConfigValue* mechanisms = value->dict().find(QStringLiteral("mechanisms"));
    if (!mechanisms || !mechanisms->isArray())
        return {};
    QStringList names;
    for (const ConfigValue& item : *mechanisms->asArray()) {
        if (!item.isString())
            return {};
        names.append(*item.asString());
    }
    return names;
}

CheckRow loginWindow(const QStringList& mechanisms) {
    const QString label = QStringLiteral("Login window");
    QStringList others;
    for (const QString& name : mechanisms)
        if (std::none_of(appleMechanismPrefixes().cbegin(), appleMechanismPrefixes().cend(),
                         [&](const QString& prefix) { return name.startsWith(prefix); }))
            others.append(name);
    for (const QString& name : others)
        if (name.contains(QLatin1String("JamfConnect"), Qt::CaseInsensitive))
            return {label, QStringLiteral("Jamf Connect"), true};
    if (mechanisms.isEmpty())
        return {label, QStringLiteral("Couldn't read"), std::nullopt};
    if (!others.isEmpty()) {
        QStringList vendors;
        for (const QString& name : others) {
            const QStringList parts = name.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            const QString vendor = parts.isEmpty() ? name : parts.first();
            if (!vendors.contains(vendor))
                vendors.append(vendor);
        }
        std::sort(vendors.begin(), vendors.end());
        return {label, QStringLiteral("Other: ") + vendors.join(QStringLiteral(", ")), std::nullopt};
    }
    return {label, QStringLiteral("macOS login window"), std::nullopt};
}

CheckRow prefSource(const QString& domain, const QString& root) {
    if (QFileInfo::exists(root + QStringLiteral("/Library/Managed Preferences/") + domain +
                          QStringLiteral(".plist")))
        return {domain, QStringLiteral("Set by a configuration profile"), true};
    if (QFileInfo::exists(root + QStringLiteral("/Library/Preferences/") + domain + QStringLiteral(".plist")))
        return {domain, QStringLiteral("Local file, not managed"), std::nullopt};
    return {domain, QStringLiteral("Not found"), false};
}

QList<CheckRow> stateRows(const ConfigDict& state, const QDateTime& /*now*/) {
    static const QStringList secretWords{QStringLiteral("token"),      QStringLiteral("secret"),
                                         QStringLiteral("password"),   QStringLiteral("refresh"),
                                         QStringLiteral("credential"), QStringLiteral("key")};
    QStringList keys = state.keys();
    std::sort(keys.begin(), keys.end());
    QList<CheckRow> rows;
    for (const QString& key : keys) {
        if (std::any_of(secretWords.cbegin(), secretWords.cend(),
                        [&](const QString& word) { return key.contains(word, Qt::CaseInsensitive); }))
            continue;
        const ConfigValue* value = state.find(key);
        std::optional<QString> shown;
        if (const QString* text = value->asString()) {
            if (!text->isEmpty() && text->size() <= 120)
                shown = *text;
        } else if (const QDateTime* date = value->asDate()) {
            shown = shownDate(*date);
        } else if (const bool* flag = value->asBool()) {
            shown = *flag ? QStringLiteral("Yes") : QStringLiteral("No");
        } else if (const qint64* number = value->asInt()) {
            shown = QString::number(*number);
        } else if (const double* real = value->asReal()) {
            shown = QString::number(*real);
        }
        if (shown)
            rows.append({key, *shown, std::nullopt});
    }
    return rows;
}

SystemExtension systemExtension(const QString& output, const QString& bundleID) {
    std::optional<SystemExtension> first;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.contains(bundleID))
            continue;
        const SystemExtension ext = readLine(line);
        if (ext.active)
            return ext;
        if (!first)
            first = ext;
    }
    return first.value_or(SystemExtension{});
}

QList<CheckRow> protectRows(const ConfigDict& info) {
    QStringList keys = info.keys();
    const QString status = QStringLiteral("Status");
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        if ((a == status) != (b == status))
            return a == status;
        return a < b;
    });
    QList<CheckRow> rows;
    for (const QString& key : keys) {
        const ConfigValue* value = info.find(key);
        std::optional<QString> shown;
        if (const QString* text = value->asString())
            shown = *text;
        else if (const bool* flag = value->asBool())
            shown = *flag ? QStringLiteral("1") : QStringLiteral("0");
        else if (const qint64* number = value->asInt())
            shown = QString::number(*number);
        else if (const double* real = value->asReal())
            shown = QString::number(*real);
        else if (const QDateTime* date = value->asDate())
            shown = shownDate(*date);
        if (!shown)
            continue;
        std::optional<bool> ok;
        if (key.compare(status, Qt::CaseInsensitive) == 0)
            ok = *shown == QLatin1String("Protected");
        rows.append({key, *shown, ok});
    }
    return rows;
}

std::optional<QString> appVersion(const QString& bundlePath) {
    if (!QFileInfo::exists(bundlePath))
        return std::nullopt;
    const std::optional<ConfigDict> info =
        PlistFile::readDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (info)
        if (const ConfigValue* version = info->find(QStringLiteral("CFBundleShortVersionString"));
            version && version->isString())
            return *version->asString();
    return QStringLiteral("unknown version");
}

} // namespace JamfAgents
