#include "tools/diagnostics/AppInventory.h"

#include "catalog_io/BundleCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace AppInventory {

namespace {

const QString kApp = QStringLiteral("app");

QFileInfoList listing(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists())
        return {};
    // Sorted by name so a scan lists the same folder the same way every time.
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

QStringList nonEmptyLines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

const QString* infoString(const std::optional<ConfigDict>& info, const char* key) {
    if (!info)
        return nullptr;
    const ConfigValue* value = info->find(QLatin1String(key));
    return value ? value->asString() : nullptr;
}

QString csvField(const QString& field) {
    // A carriage return ends a record for many readers, so it is quoted like a line feed.
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString homePath() {
    return QDir::homePath();
}

QStringList standardFolders(const QString& home) {
    return {QStringLiteral("/Applications"), QStringLiteral("/System/Applications"),
            home + QStringLiteral("/Applications")};
}

QStringList appBundles(const QStringList& folders) {
    QStringList bundles;
    for (const QString& folder : folders) {
        for (const QFileInfo& item : listing(folder)) {
            if (item.suffix() == kApp) {
                bundles.append(item.filePath());
            } else if (item.isDir() && !item.isSymLink()) {
                for (const QFileInfo& inner : listing(item.filePath()))
                    if (inner.suffix() == kApp)
                        bundles.append(inner.filePath());
            }
        }
    }
    return bundles;
}

QCoro::Task<QStringList> appsElsewhere(const QString& home, CommandRunner& runner) {
    const QStringList args{QStringLiteral("-onlyin"), home, QStringLiteral("-onlyin"),
                           QStringLiteral("/Users/Shared"),
                           QStringLiteral("kMDItemContentType == 'com.apple.application-bundle'")};
    QCoro::Task<ShellResult> spotlight = runner.run(QStringLiteral("/usr/bin/mdfind"), args);
    const ShellResult result = co_await std::move(spotlight);
    co_return filterSpotlight(result.out, home);
}

QStringList filterSpotlight(const QString& output, const QString& home) {
    static const QRegularExpression newline(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    const QString suffix = QStringLiteral(".app");
    QStringList kept;
    for (const QString& line : output.split(newline, Qt::SkipEmptyParts)) {
        if (!line.endsWith(suffix))
            continue;
        if (line.chopped(suffix.size()).contains(QStringLiteral(".app/")))
            continue;
        if (line.contains(QStringLiteral("/Library/")) || line.contains(QStringLiteral("/.Trash/")))
            continue;
        if (isOutsideApplications(line, home))
            kept.append(line);
    }
    return kept;
}

bool isOutsideApplications(const QString& path, const QString& home) {
    return !path.startsWith(QStringLiteral("/Applications/")) &&
           !path.startsWith(QStringLiteral("/System/Applications/")) &&
           !path.startsWith(home + QStringLiteral("/Applications/"));
}

QString location(const QString& path, const QString& home) {
    const std::pair<QString, const char*> rows[] = {
        {QStringLiteral("/System/Applications/"), "Built-in (System)"},
        {QStringLiteral("/Applications/"), "Applications"},
        {home + QStringLiteral("/Applications/"), "User's Applications"},
        {home + QStringLiteral("/Desktop/"), "Desktop"},
        {home + QStringLiteral("/Downloads/"), "Downloads"},
        {home + QStringLiteral("/Documents/"), "Documents"},
    };
    for (const auto& [prefix, label] : rows)
        if (path.startsWith(prefix))
            return QString::fromUtf8(label);
    return QStringLiteral("Elsewhere");
}

QCoro::Task<std::optional<InventoryApp>> inspect(const QString& bundlePath, CommandRunner& runner) {
    // The stand-in for opening the platform's bundle object: a folder, with or without a
    // readable Info.plist.
    if (!QFileInfo(bundlePath).isDir())
        co_return std::nullopt;
    const std::optional<ConfigDict> info = BundleCatalog::infoDictionary(bundlePath);

    InventoryApp app;
    if (const QString* display = infoString(info, "CFBundleDisplayName"))
        app.name = *display;
    else if (const QString* bundleName = infoString(info, "CFBundleName"))
        app.name = *bundleName;
    else
        app.name = QFileInfo(bundlePath).completeBaseName();

    QString executable = QStringLiteral("/nonexistent");
    if (const QString* exe = infoString(info, "CFBundleExecutable")) {
        const QString candidate = bundlePath + QStringLiteral("/Contents/MacOS/") + *exe;
        if (!exe->isEmpty() && QFileInfo::exists(candidate))
            executable = candidate;
    }

    // All three start before any is awaited.
    const QStringList codesignArgs{QStringLiteral("-dvv"), bundlePath};
    const QStringList spctlArgs{QStringLiteral("-a"), QStringLiteral("-vv"), QStringLiteral("-t"),
                                QStringLiteral("exec"), bundlePath};
    const QStringList lipoArgs{QStringLiteral("-archs"), executable};
    QCoro::Task<ShellResult> codesign = runner.run(QStringLiteral("/usr/bin/codesign"), codesignArgs);
    QCoro::Task<ShellResult> spctl = runner.run(QStringLiteral("/usr/sbin/spctl"), spctlArgs);
    QCoro::Task<ShellResult> lipo = runner.run(QStringLiteral("/usr/bin/lipo"), lipoArgs);

    const ShellResult signature = co_await codesign;
    QString team;
    for (const QString& line : nonEmptyLines(signature.combined())) {
        if (line.startsWith(QStringLiteral("TeamIdentifier="))) {
            team = line.mid(int(qstrlen("TeamIdentifier=")));
            break;
        }
    }

    const SpctlVerdict verdict = parseSpctl((co_await spctl).combined());
    app.accepted = verdict.accepted;
    app.assessment = verdict.source;

    if (const QString* identifier = infoString(info, "CFBundleIdentifier"))
        app.bundleID = *identifier;
    if (const QString* version = infoString(info, "CFBundleShortVersionString"))
        app.version = *version;
    app.teamID = team == u"not set" ? QString() : team;
    app.path = bundlePath;
    app.archs = parseArchs((co_await lipo).out);
    co_return app;
}

SpctlVerdict parseSpctl(const QString& text) {
    SpctlVerdict verdict;
    verdict.accepted = text.contains(QStringLiteral(": accepted"));
    for (const QString& line : nonEmptyLines(text)) {
        if (line.startsWith(QStringLiteral("source="))) {
            verdict.source = line.mid(int(qstrlen("source=")));
            return verdict;
        }
    }
    verdict.source = verdict.accepted ? QStringLiteral("Accepted") : QStringLiteral("Rejected");
    return verdict;
}

QStringList parseArchs(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QStringList archs = text.split(space, Qt::SkipEmptyParts);
    std::sort(archs.begin(), archs.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return archs;
}

QString csv(const QList<InventoryApp>& apps, const QString& home) {
    QStringList lines;
    for (const InventoryApp& app : apps) {
        const QString gatekeeper =
            app.accepted ? app.assessment : QStringLiteral("Rejected: ") + app.assessment;
        const QStringList fields{app.name,
                                 app.bundleID,
                                 app.version,
                                 app.teamID,
                                 app.archLabel(),
                                 gatekeeper,
                                 location(app.path, home),
                                 app.path};
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(csvField(field));
        lines.append(quoted.join(u','));
    }
    return QStringLiteral("Name,Bundle ID,Version,Team ID,Architecture,Gatekeeper,Location,Path\n") +
           lines.join(u'\n');
}

} // namespace AppInventory
