#pragma once

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/PreflightIssue.h"
#include "model/ActionKind.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/MDMTarget.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class ProjectModel;

// What will go wrong, or may surprise, once a project's profiles reach the
// tools. Pure functions: nothing here changes the project.
namespace Preflight {

// How many issues of each level a run finds.
struct Counts {
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// What the toolbar's summary of each enrollment action needs, kept from one
// count over a project to the next. The toolbar counts on every change, and an
// edit changes one of possibly thousands of actions, so a count with these
// checks again only the actions that are new or changed: an action's counts
// depend on nothing but itself, the target and the label catalogue, and are
// kept by the shared storage of its dictionary. A change of the target or the
// catalogue drops them all.
class KeptFindings {
public:
    qsizetype size() const { return m_actions.size(); }

private:
    friend Counts counts(const ProjectModel&, KeptFindings&, const InstallomatorCatalog&);
    struct Action {
        ConfigValue source; // holds the storage it is keyed by, so that cannot be reused
        ActionKind kind = ActionKind::unknown;
        Counts counts;
        bool referencesFile = false;
        quint64 used = 0;
    };
    QHash<const void*, Action> m_actions;
    std::optional<MDMTarget> m_target;
    const InstallomatorCatalog* m_catalog = nullptr;
    QStringList m_labels; // the catalogue's labels when the counts were made
    quint64 m_generation = 0;
};

QList<PreflightIssue> run(const ProjectModel& model, const InstallomatorCatalog& installomator);
QList<PreflightIssue> run(MDMTarget target, const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                          const ConfigDict& welcome, const InstallomatorCatalog& installomator);
// The profile fields (display name, organization, identifier prefix) holding a
// character a property list cannot carry: an error for each configured domain.
QList<PreflightIssue> metadataIssues(const ProjectModel& model);
// "No issues found", or "{errors} errors · {warnings} warnings · {notes} notes".
QString summary(const QList<PreflightIssue>& issues);
QString summary(const Counts& counts);
Counts count(const QList<PreflightIssue>& issues);
// The counts of run(model), from the kept counts of unchanged actions.
Counts counts(const ProjectModel& model, KeptFindings& kept, const InstallomatorCatalog& installomator);

// A catalogue without labels (not loaded) skips the Installomator label check.
QList<PreflightIssue> validateSetupManager(const ConfigDict& config, MDMTarget target,
                                           const InstallomatorCatalog& installomator);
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
