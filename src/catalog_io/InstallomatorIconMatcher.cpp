#include "InstallomatorIconMatcher.h"

namespace InstallomatorIconMatcher {

const QStringList& suffixes() {
    static const QStringList list{"pkgintl", "pkg",        "dmg",    "universal", "intel", "arm64",
                                  "arm",     "enterprise", "client", "app",       "new"};
    return list;
}

QString normalize(const QString& text) {
    QString key;
    const QString lowered = text.toLower();
    for (char32_t c : lowered.toUcs4())
        if (QChar::isLetterOrNumber(c))
            key.append(QString::fromUcs4(&c, 1));
    return key;
}

QString stripped(const QString& label) {
    QString key = normalize(label);
    for (bool removed = true; removed;) {
        removed = false;
        for (const QString& suffix : suffixes()) {
            if (key.endsWith(suffix) && key.size() > suffix.size() + 2) {
                key.chop(suffix.size());
                removed = true;
            }
        }
    }
    return key;
}

Index index(const QList<AppInstallerTitle>& titles) {
    Index result;
    for (const AppInstallerTitle& title : titles) {
        const QStringList components = title.bundleID.split(u'.', Qt::SkipEmptyParts);
        const QString keys[] = {normalize(title.name),
                                components.isEmpty() ? QString() : normalize(components.last())};
        for (const QString& key : keys)
            if (!key.isEmpty() && !result.contains(key))
                result.insert(key, title);
    }
    return result;
}

std::optional<AppInstallerTitle> match(const QString& label, const QString& prettyName, const Index& in) {
    if (in.isEmpty())
        return std::nullopt;
    for (const QString& key : {normalize(prettyName), normalize(label), stripped(label)}) {
        if (key.isEmpty())
            continue;
        const auto it = in.constFind(key);
        if (it != in.constEnd())
            return *it;
    }
    return std::nullopt;
}

} // namespace InstallomatorIconMatcher
