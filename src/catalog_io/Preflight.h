#pragma once

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/PreflightIssue.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/MDMTarget.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ProjectModel;

// What will go wrong, or may surprise, once a project's profiles reach the
// tools. Pure functions: nothing here changes the project.
namespace Preflight {

QList<PreflightIssue> run(const ProjectModel& model,
                          const InstallomatorCatalog& installomator = InstallomatorCatalog::shared());
QList<PreflightIssue> run(MDMTarget target, const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                          const ConfigDict& welcome,
                          const InstallomatorCatalog& installomator = InstallomatorCatalog::shared());
// The profile fields (display name, organization, identifier prefix) holding a
// character a property list cannot carry: an error for each configured domain.
QList<PreflightIssue> metadataIssues(const ProjectModel& model);
// "No issues found", or "{errors} errors · {warnings} warnings · {notes} notes".
QString summary(const QList<PreflightIssue>& issues);

// A catalogue without labels (not loaded) skips the Installomator label check.
QList<PreflightIssue>
validateSetupManager(const ConfigDict& config, MDMTarget target,
                     const InstallomatorCatalog& installomator = InstallomatorCatalog::shared());
QList<PreflightIssue> validateChecklist(const ConfigDict& checklist, const std::optional<ConfigDict>& welcome,
                                        MDMTarget target);
// At most one note about files named by a local path.
QList<PreflightIssue> localAssetIssues(const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                                       const ConfigDict& welcome);

// The colour text to validate: a non-empty string, or a light/dark dict's
// "light" text, else its "dark" text.
std::optional<QString> colorString(const std::optional<ConfigValue>& value);
bool isTruthy(const std::optional<ConfigValue>& value);
QList<PreflightIssue> localizedWithoutEnglish(const ConfigDict& dict, Domain domain,
                                              std::optional<int> index);

} // namespace Preflight
