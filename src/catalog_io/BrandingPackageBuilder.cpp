#include "catalog_io/BrandingPackageBuilder.h"

#include "model/ProjectModel.h"
#include "model/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace BrandingPackageBuilder {

const QHash<Domain, QStringList>& topLevelKeys() {
    static const QHash<Domain, QStringList> table{
        {Domain::setupManager, {"icon", "banner", "background"}},
        {Domain::setupChecklist, {"icon", "background"}},
        {Domain::welcome, {"background"}},
    };
    return table;
}

const QHash<Domain, QStringList>& itemKeys() {
    static const QHash<Domain, QStringList> table{
        {Domain::setupManager, {"icon"}},
        {Domain::setupChecklist, {"icon", "image", "movie", "document"}},
        {Domain::welcome, {}},
    };
    return table;
}

namespace {

void collect(Domain domain, const ConfigValue* value, const QString& keyPath,
             QList<LocalAssetReference>& out) {
    if (!value)
        return;
    if (const ConfigDict* dict = value->asDict()) {
        for (const auto& entry : *dict)
            collect(domain, &entry.value, keyPath + QLatin1Char('.') + entry.key, out);
        return;
    }
    if (const QString* text = value->asString()) {
        if (text->startsWith(QLatin1Char('/')) && !text->endsWith(QLatin1String(".app")) &&
            !text->endsWith(QLatin1Char('/')))
            out.append({domain, keyPath, *text});
    }
}

// Whether `collect` could find a reference in the value.
bool mayReference(const ConfigValue& value) {
    if (value.isDict())
        return true;
    const QString* text = value.asString();
    return text && text->startsWith(QLatin1Char('/'));
}

// The key paths of a long list are spelled out only for the items that have a
// reference.
template <typename Prefix>
void collectItem(Domain domain, const ConfigDict& item, const Prefix& prefix,
                 QList<LocalAssetReference>& out) {
    for (const QString& key : BrandingPackageBuilder::itemKeys()[domain])
        if (const ConfigValue* value = item.find(key); value && mayReference(*value))
            collect(domain, value, prefix() + QLatin1Char('.') + key, out);
}

void collectDomain(Domain domain, const ConfigDict& config, const QString& listKey,
                   QList<LocalAssetReference>& out) {
    for (const QString& key : topLevelKeys().value(domain))
        collect(domain, config.find(key), key, out);
    if (listKey.isEmpty())
        return;
    const ConfigValue* list = config.find(listKey);
    if (!list || !list->isArray())
        return;
    int index = 0;
    for (const ConfigValue& element : list->array()) {
        const ConfigDict* item = element.asDict();
        if (!item)
            continue;
        const int at = index++;
        collectItem(
            domain, *item,
            [&] { return listKey + QLatin1Char('[') + QString::number(at) + QLatin1Char(']'); }, out);
    }
}

QString toolName(const QString& executable) {
    return QFileInfo(executable).fileName();
}

// Runs one tool with an argument array (never a shell); stdout and stderr
// share one channel so the log reads as the tool printed it.
QString run(const QString& executable, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    if (!process.waitForStarted(-1))
        throw BuildError(
            QStringLiteral("Could not start %1: %2").arg(toolName(executable), process.errorString()));
    process.waitForFinished(-1);
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit)
        throw BuildError(
            QStringLiteral("%1 failed (crashed): %2").arg(toolName(executable), output.trimmed()));
    if (process.exitCode() != 0)
        throw BuildError(
            QStringLiteral("%1 failed (%2): %3")
                .arg(toolName(executable), QString::number(process.exitCode()), output.trimmed()));
    return output;
}

// The identifier and version reach pkgbuild as arguments of their own, so a
// leading "-" would be read as an option.
void requireArgument(const QString& value, const QString& what) {
    if (value.isEmpty() || value.startsWith(QLatin1Char('-')))
        throw BuildError(QStringLiteral("The package %1 must not be empty or start with \"-\".").arg(what));
}

// Target paths may come from imported configurations: only plain absolute
// paths, which stay inside the staging root, are staged.
void requireTargetPath(const QString& targetPath) {
    if (!targetPath.startsWith(QLatin1Char('/')))
        throw BuildError(QStringLiteral("Target path must be absolute: ") + targetPath);
    const QStringList parts = targetPath.mid(1).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            throw BuildError(QStringLiteral("Target path must not contain empty, \".\" or \"..\" parts: ") +
                             targetPath);
    }
}

QString stagedPath(const QString& root, const QString& targetPath) {
    requireTargetPath(targetPath);
    const QString staged = QDir::cleanPath(root + targetPath);
    if (!staged.startsWith(root + QLatin1Char('/')))
        throw BuildError(QStringLiteral("Target path leaves the package root: ") + targetPath);
    return staged;
}

void stage(const QString& root, const QString& targetPath, const QString& source) {
    const QString staged = stagedPath(root, targetPath);
    const QString parent = QFileInfo(staged).path();
    if (!QDir().mkpath(parent))
        throw BuildError(
            QStringLiteral("Could not create the folder for %1 in the package.").arg(targetPath));
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    if (canonicalParent != canonicalRoot && !canonicalParent.startsWith(canonicalRoot + QLatin1Char('/')))
        throw BuildError(QStringLiteral("Target path leaves the package root: ") + targetPath);
    QFile file(source);
    if (!file.copy(staged))
        throw BuildError(
            QStringLiteral("Could not copy %1 to %2: %3").arg(source, targetPath, file.errorString()));
}

// Writes beside the destination and renames over it, so a failed build
// never leaves the old package removed or half-replaced.
void replaceDestination(const QString& result, const QString& destination) {
    QFile in(result);
    if (!in.open(QIODevice::ReadOnly))
        throw BuildError(QStringLiteral("Could not read the built package: ") + in.errorString());
    WholeFile out(destination);
    if (!out.open())
        throw BuildError(QStringLiteral("Could not write %1: %2").arg(destination, out.reason()));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw BuildError(QStringLiteral("Could not read the built package: ") + in.errorString());
        if (!out.write(chunk))
            throw BuildError(QStringLiteral("Could not write %1: %2").arg(destination, out.reason()));
    }
    if (!out.commit())
        throw BuildError(QStringLiteral("Could not write %1: %2").arg(destination, out.reason()));
}

} // namespace

QList<LocalAssetReference> references(const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                                      const ConfigDict& welcome) {
    QList<LocalAssetReference> found;
    collectDomain(Domain::setupManager, setupManager, QStringLiteral("enrollmentActions"), found);
    collectDomain(Domain::setupChecklist, setupChecklist, QStringLiteral("steps"), found);
    collectDomain(Domain::welcome, welcome, QString(), found);

    QList<LocalAssetReference> unique;
    QSet<QString> seen;
    for (const LocalAssetReference& reference : found) {
        if (!seen.contains(reference.targetPath)) {
            seen.insert(reference.targetPath);
            unique.append(reference);
        }
    }
    return unique;
}

bool itemReferencesAny(Domain domain, const ConfigDict& item) {
    QList<LocalAssetReference> found;
    collectItem(
        domain, item, [] { return QString(); }, found);
    return !found.isEmpty();
}

QList<LocalAssetReference> references(const ProjectModel& model) {
    return references(model.setupManager(), model.setupChecklist(), model.welcome());
}

std::optional<QString> missingTool(bool sign, const PackageTools& tools) {
    QStringList needed{tools.chmod, tools.pkgbuild};
    if (sign)
        needed.append(tools.productsign);
    for (const QString& path : needed)
        if (!PackageTools::isAvailable(path))
            return QStringLiteral("%1 was not found at %2. Building an installer package needs macOS.")
                .arg(toolName(path), path);
    return std::nullopt;
}

QString build(const BuildRequest& request, const PackageTools& tools) {
    requireArgument(request.identifier, QStringLiteral("identifier"));
    requireArgument(request.version, QStringLiteral("version"));
    // What the user can mend in the request is named before what only a Mac has.
    for (auto it = request.sources.cbegin(); it != request.sources.cend(); ++it)
        requireTargetPath(it.key());
    const bool sign = request.signingIdentity && !request.signingIdentity->isEmpty();
    if (const std::optional<QString> missing = missingTool(sign, tools))
        throw BuildError(*missing);

    // Private (0700) and removed on every way out of this function.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/branding-pkg-XXXXXX"));
    if (!work.isValid())
        throw BuildError(QStringLiteral("Could not create the work folder: ") + work.errorString());
    const QString workPath = QFileInfo(work.path()).canonicalFilePath();
    const QString root = workPath + QStringLiteral("/root");
    if (!QDir().mkpath(root))
        throw BuildError(QStringLiteral("Could not create the staging folder ") + root);

    for (auto it = request.sources.cbegin(); it != request.sources.cend(); ++it)
        stage(root, it.key(), it.value());

    run(tools.chmod, {QStringLiteral("-R"), QStringLiteral("u=rwX,go=rX"), root});

    const QString unsignedPkg = workPath + QStringLiteral("/unsigned.pkg");
    QString log =
        run(tools.pkgbuild,
            {QStringLiteral("--root"), root, QStringLiteral("--identifier"), request.identifier,
             QStringLiteral("--version"), request.version, QStringLiteral("--install-location"),
             QStringLiteral("/"), QStringLiteral("--ownership"), QStringLiteral("recommended"), unsignedPkg});
    QString result = unsignedPkg;
    if (sign) {
        const QString signedPkg = workPath + QStringLiteral("/signed.pkg");
        log += run(tools.productsign,
                   {QStringLiteral("--sign"), *request.signingIdentity, unsignedPkg, signedPkg});
        result = signedPkg;
    }
    replaceDestination(result, request.destination);
    return log;
}

QStringList parseInstallerIdentities(const QString& securityOutput) {
    static const QString marker = QStringLiteral("\"Developer ID Installer:");
    QStringList names;
    const QStringList lines = securityOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype start = line.indexOf(marker);
        if (start < 0)
            continue;
        const qsizetype from = start + marker.size();
        const qsizetype end = line.indexOf(QLatin1Char('"'), from);
        if (end < 0)
            continue;
        const QString name = line.mid(from, end - from);
        if (name.trimmed().isEmpty())
            continue;
        names.append(QStringLiteral("Developer ID Installer:") + name);
    }
    return names;
}

QStringList installerIdentities(const PackageTools& tools) {
    if (!PackageTools::isAvailable(tools.security))
        return {};
    try {
        return parseInstallerIdentities(
            run(tools.security, {QStringLiteral("find-identity"), QStringLiteral("-v"), QStringLiteral("-p"),
                                 QStringLiteral("basic")}));
    } catch (const BuildError&) {
        return {};
    }
}

} // namespace BrandingPackageBuilder
