#pragma once

#include "catalog_io/LocalAssetReference.h"
#include "catalog_io/PackageTools.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/UserFacingError.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class ProjectModel;

// Finds the files a project names by absolute local path and builds an
// installer package that puts chosen source files at exactly those paths.
namespace BrandingPackageBuilder {

class BuildError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

struct BuildRequest {
    QMap<QString, QString> sources; // target path -> local source file
    QString identifier;
    QString version;
    std::optional<QString> signingIdentity; // absent or empty: unsigned
    QString destination;                    // the finished package
};

// Branding keys searched at the top level and in each action or step.
const QHash<Domain, QStringList>& topLevelKeys();
const QHash<Domain, QStringList>& itemKeys();

// One reference per target path, in discovery order (Setup Manager,
// Setup Checklist, Welcome; top-level keys before items).
QList<LocalAssetReference> references(const ProjectModel& model);
QList<LocalAssetReference> references(const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                                      const ConfigDict& welcome);
// Whether one action or step of the domain references a local file.
bool itemReferencesAny(Domain domain, const ConfigDict& item);

// Why a build could not run here: the first tool it needs (chmod, pkgbuild, and
// productsign when it signs) that is missing, in the words build() throws; none when all
// are in place.
std::optional<QString> missingTool(bool sign, const PackageTools& tools = {});

// Stages the sources, runs pkgbuild (and productsign when an identity is
// given) and replaces the destination atomically. Returns the tools' output.
// Throws BuildError.
QString build(const BuildRequest& request, const PackageTools& tools = {});

// Names of the Developer ID Installer identities in the user's keychains;
// empty when security is missing or fails.
QStringList installerIdentities(const PackageTools& tools = {});

// The names found in the output of "security find-identity -v -p basic".
QStringList parseInstallerIdentities(const QString& securityOutput);

} // namespace BrandingPackageBuilder
