#include "AppInspector.h"

#include "BundleStrings.h"

#include "model/TextTrim.h"
#include "model/Uuid.h"
#include "platform/PlistFile.h"

#include <QFileInfo>

namespace AppInspector {

QString teamID(const QString& output) {
    static const QString marker = QStringLiteral("TeamIdentifier=");
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(marker))
            continue;
        const QString value = line.mid(marker.size());
        return value == QLatin1String("not set") ? QString() : value;
    }
    return {};
}

std::optional<QString> codeRequirement(const QString& output) {
    static const QString marker = QStringLiteral("designated => ");
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        // An ad-hoc signature prints its implicit requirement as a comment
        // ("# designated => cdhash H\"…\""); it is no requirement a profile can name.
        if (line.startsWith(u'#'))
            continue;
        const qsizetype at = line.indexOf(marker);
        if (at >= 0)
            return trimmedSpacesAndTabs(line.mid(at + marker.size()));
    }
    return std::nullopt;
}

QCoro::Task<std::optional<AppEntry>> inspect(QString bundlePath, CommandRunner& runner) {
    const auto info = PlistFile::readDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        co_return std::nullopt;
    const ConfigValue* identifier = info->find(QStringLiteral("CFBundleIdentifier"));
    if (!identifier || !identifier->asString())
        co_return std::nullopt;

    // The names as the bundle reports them: localised where it localises them.
    const BundleStrings::Table localized = BundleStrings::infoPlistStrings(bundlePath, *info);
    const QString name = BundleStrings::text(*info, localized, QStringLiteral("CFBundleDisplayName"))
                             .value_or(BundleStrings::text(*info, localized, QStringLiteral("CFBundleName"))
                                           .value_or(QFileInfo(bundlePath).completeBaseName()));

    const QString codesign = QStringLiteral("/usr/bin/codesign");
    const QStringList teamArgs{QStringLiteral("-dvv"), bundlePath};
    const QStringList requirementArgs{QStringLiteral("-d"), QStringLiteral("-r-"), bundlePath};
    auto teamRun = runner.run(codesign, teamArgs);
    auto requirementRun = runner.run(codesign, requirementArgs);
    const ShellResult team = co_await std::move(teamRun);
    const ShellResult requirement = co_await std::move(requirementRun);

    co_return AppEntry{Uuid::make(),
                       name,
                       *identifier->asString(),
                       teamID(team.combined()),
                       bundlePath,
                       codeRequirement(requirement.combined())};
}

} // namespace AppInspector
