#include "catalog_io/Preflight.h"
#include "catalog_io/PreflightCheck.h"

#include "catalog_io/BrandingPackageBuilder.h"
#include "catalog_io/ExportPlanner.h"
#include "catalog_io/InRuns.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"

#include <span>
#include <vector>

namespace Preflight {

using namespace Check;

QList<PreflightIssue> run(MDMTarget target, const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                          const ConfigDict& welcome, const InstallomatorCatalog& installomator) {
    QList<PreflightIssue> issues;
    if (!setupManager.isEmpty())
        issues.append(validateSetupManager(setupManager, target, installomator));
    if (!setupChecklist.isEmpty() || !welcome.isEmpty())
        issues.append(validateChecklist(setupChecklist,
                                        welcome.isEmpty() ? std::nullopt : std::optional(welcome), target));
    issues.append(localAssetIssues(setupManager, setupChecklist, welcome));
    return issues;
}

QList<PreflightIssue> run(const ProjectModel& model, const InstallomatorCatalog& installomator) {
    QList<PreflightIssue> issues =
        run(model.target(), model.setupManager(), model.setupChecklist(), model.welcome(), installomator);
    issues.append(metadataIssues(model));
    return issues;
}

QList<PreflightIssue> metadataIssues(const ProjectModel& model) {
    // The profile fields go into every .mobileconfig, so a character a property
    // list cannot carry blocks the export of each domain that has a configuration.
    QList<Domain> affected;
    for (Domain domain : allDomains())
        if (!model.configuration(domain).isEmpty())
            affected.append(domain);
    if (affected.isEmpty())
        affected = allDomains();
    QList<PreflightIssue> issues;
    for (const PlistCodec::UnwritableText& bad : ExportPlanner::unwritableMetadata(model.metadata())) {
        for (Domain domain : affected) {
            PreflightIssue issue;
            issue.level = PreflightIssue::Level::error;
            issue.message = bad.message();
            issue.domain = domain;
            issues.append(issue);
        }
    }
    return issues;
}

Counts count(const QList<PreflightIssue>& issues) {
    Counts counts;
    for (const PreflightIssue& issue : issues) {
        switch (issue.level) {
        case Level::error:
            ++counts.errors;
            break;
        case Level::warn:
            ++counts.warnings;
            break;
        case Level::info:
            ++counts.notes;
            break;
        }
    }
    return counts;
}

QString summary(const Counts& counts) {
    if (counts == Counts())
        return QStringLiteral("No issues found");
    return QStringLiteral("%1 errors · %2 warnings · %3 notes")
        .arg(counts.errors)
        .arg(counts.warnings)
        .arg(counts.notes);
}

QString summary(const QList<PreflightIssue>& issues) {
    return summary(count(issues));
}

QList<PreflightIssue> localAssetIssues(const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                                       const ConfigDict& welcome) {
    const QList<LocalAssetReference> refs =
        BrandingPackageBuilder::references(setupManager, setupChecklist, welcome);
    if (refs.isEmpty())
        return {};
    QStringList shown;
    for (qsizetype i = 0; i < refs.size() && i < 3; ++i)
        shown << refs[i].targetPath;
    QString message =
        refs.size() == 1 ? QStringLiteral("1 file is") : QStringLiteral("%1 files are").arg(refs.size());
    message += QStringLiteral(" referenced by a local path (") + shown.join(QStringLiteral(", "));
    if (refs.size() > 3)
        message += QStringLiteral(" and %1 more").arg(refs.size() - 3);
    message += QStringLiteral(
        "). Ship them in a branding package installed before Setup Manager or Setup Checklist: "
        "Preflight & Export > Branding PKG…");
    return {{PreflightIssue::newId(), Level::info, message, refs.first().domain, std::nullopt}};
}

std::optional<QString> colorString(const std::optional<ConfigValue>& value) {
    if (!value)
        return std::nullopt;
    if (const QString* text = value->asString())
        return text->isEmpty() ? std::nullopt : std::optional(*text);
    const ConfigDict* dict = value->asDict();
    if (!dict || dict->isEmpty())
        return std::nullopt;
    const ConfigValue* chosen = nullptr;
    if (const ConfigValue* light = dict->find(QStringLiteral("light")); light && light->isString())
        chosen = light;
    else if (const ConfigValue* dark = dict->find(QStringLiteral("dark")); dark && dark->isString())
        chosen = dark;
    if (!chosen || chosen->string().isEmpty())
        return std::nullopt;
    return chosen->string();
}

bool isTruthy(const std::optional<ConfigValue>& value) {
    if (!value)
        return false;
    switch (value->kind()) {
    case ConfigValue::Kind::string:
        return !value->string().isEmpty();
    case ConfigValue::Kind::boolean:
        return *value->asBool();
    case ConfigValue::Kind::integer:
        return *value->asInt() != 0;
    case ConfigValue::Kind::real:
        return *value->asReal() != 0.0;
    default:
        return true;
    }
}

QList<PreflightIssue> localizedWithoutEnglish(const ConfigDict& dict, Domain domain,
                                              std::optional<int> index) {
    QList<PreflightIssue> out;
    for (const auto& entry : dict) {
        if (entry.value.isLocalizedDict() && !entry.value.dict().contains(QStringLiteral("en")))
            out.append({PreflightIssue::newId(), Level::warn,
                        entry.key + QStringLiteral(" is localized but has no en fallback."), domain, index});
    }
    return out;
}

Counts counts(const ProjectModel& model, KeptFindings& kept, const InstallomatorCatalog& installomator) {
    const MDMTarget target = model.target();
    // Counts made for another target or catalogue are wrong.
    if (kept.m_target != target || kept.m_catalog != &installomator ||
        kept.m_labels.constData() != installomator.labels().constData() ||
        kept.m_labels.size() != installomator.labels().size()) {
        kept.m_actions.clear();
        kept.m_target = target;
        kept.m_catalog = &installomator;
        kept.m_labels = installomator.labels();
    }
    const quint64 generation = ++kept.m_generation;

    Counts actions;
    bool actionReferencesFile = false;
    qsizetype listed = 0;
    QList<PreflightIssue> issues;
    const ConfigDict& setupManager = model.setupManager();
    const auto findings = [&](const ConfigValue& element, const ConfigDict& action, int i) {
        KeptFindings::Action found;
        QList<PreflightIssue> own;
        found.source = element;
        found.kind = detectActionKind(action);
        checkAction(action, found.kind, i, target, installomator, own);
        found.counts = count(own);
        found.referencesFile = BrandingPackageBuilder::itemReferencesAny(Domain::setupManager, action);
        return found;
    };
    // A project's first count checks every action: when many have no kept findings, they
    // are checked on all the processors at once (the checks keep nothing between calls).
    if (const ConfigValue* list = setupManager.find(QStringLiteral("enrollmentActions"));
        list && list->asArray()) {
        struct Unkept {
            const ConfigValue* element;
            int index;
            KeptFindings::Action found;
        };
        std::vector<Unkept> unkept;
        int index = 0;
        for (const ConfigValue& element : *list->asArray())
            if (const ConfigDict* action = element.asDict()) {
                if (!kept.m_actions.contains(action))
                    unkept.push_back({&element, index, {}});
                ++index;
            }
        inRuns(qsizetype(unkept.size()), [&](qsizetype from, qsizetype to) {
            for (Unkept& u : std::span(unkept).subspan(size_t(from), size_t(to - from)))
                u.found = findings(*u.element, *u.element->asDict(), u.index);
        });
        for (Unkept& u : unkept) {
            u.found.used = generation;
            kept.m_actions.insert(u.element->asDict(), std::move(u.found));
        }
    }
    if (!setupManager.isEmpty()) {
        issues = validateSetupManagerWith(
            setupManager, target,
            [&](const ConfigValue& element, const ConfigDict& action, int i, QList<PreflightIssue>&) {
                ++listed;
                KeptFindings::Action& found = kept.m_actions[&action];
                if (found.used == 0)
                    found = findings(element, action, i);
                found.used = generation;
                actions.errors += found.counts.errors;
                actions.warnings += found.counts.warnings;
                actions.notes += found.counts.notes;
                actionReferencesFile = actionReferencesFile || found.referencesFile;
                return found.kind;
            });
    }
    if (kept.m_actions.size() > listed)
        kept.m_actions.removeIf(
            [&](decltype(kept.m_actions)::iterator entry) { return entry->used != generation; });

    const ConfigDict& setupChecklist = model.setupChecklist();
    const ConfigDict& welcome = model.welcome();
    if (!setupChecklist.isEmpty() || !welcome.isEmpty())
        issues.append(validateChecklist(setupChecklist,
                                        welcome.isEmpty() ? std::nullopt : std::optional(welcome), target));
    // The one note about local files needs only whether there is any; the
    // actions have said for themselves.
    if (actionReferencesFile) {
        issues.append({QUuid(), Level::info, QString(), Domain::setupManager, std::nullopt});
    } else {
        ConfigDict topLevel = setupManager;
        topLevel.remove(QStringLiteral("enrollmentActions"));
        issues.append(localAssetIssues(topLevel, setupChecklist, welcome));
    }
    issues.append(metadataIssues(model));

    Counts total = count(issues);
    total.errors += actions.errors;
    total.warnings += actions.warnings;
    total.notes += actions.notes;
    return total;
}

} // namespace Preflight
