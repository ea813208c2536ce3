#include "catalog_io/PlistExporter.h"

#include "model/ActionKind.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/SetupChecklistSpec.h"
#include "model/SetupManagerSpec.h"
#include "model/WelcomeSpec.h"

namespace PlistExporter {

namespace {

struct KeyOrder {
    QStringList preferring;
    QStringList last;
};

// The catalogues' preferred orders. Setup Manager's export differs in one place:
// its list of actions comes first in every file instead of last.
KeyOrder managerOrder() {
    const DomainSpec& spec = SetupManagerSpec::spec();
    KeyOrder order{spec.lastKeys, {}};
    for (const QString& key : spec.preferredOrder)
        if (!spec.lastKeys.contains(key))
            order.preferring.append(key);
    return order;
}

const KeyOrder& topLevelOrder(Domain domain) {
    static const KeyOrder manager = managerOrder();
    static const KeyOrder checklist{SetupChecklistSpec::spec().preferredOrder,
                                    SetupChecklistSpec::spec().lastKeys};
    static const KeyOrder welcome{WelcomeSpec::spec().preferredOrder, WelcomeSpec::spec().lastKeys};
    switch (domain) {
    case Domain::setupManager:
        return manager;
    case Domain::setupChecklist:
        return checklist;
    case Domain::welcome:
        break;
    }
    return welcome;
}

QStringList makeActionKeyOrder(ActionKind kind) {
    QStringList keys{"label", "icon", "tileColor"};
    switch (kind) {
    case ActionKind::shell:
        keys << "shell"
             << "arguments"
             << "requiresRoot";
        break;
    case ActionKind::policy:
        keys << "policy";
        break;
    case ActionKind::installomator:
        keys << "installomator"
             << "arguments";
        break;
    case ActionKind::watchPath:
        keys << "watchPath"
             << "wait"
             << "timeout";
        break;
    case ActionKind::wait:
        keys << "wait";
        break;
    case ActionKind::waitForUserEntry:
        keys << "waitForUserEntry";
        break;
    case ActionKind::recon:
        keys << "recon";
        break;
    case ActionKind::unknown:
        break;
    }
    return keys;
}

const QStringList& actionKeyOrder(ActionKind kind) {
    // In the order of the enumeration.
    static const QStringList orders[] = {
        makeActionKeyOrder(ActionKind::shell),         makeActionKeyOrder(ActionKind::policy),
        makeActionKeyOrder(ActionKind::installomator), makeActionKeyOrder(ActionKind::watchPath),
        makeActionKeyOrder(ActionKind::wait),          makeActionKeyOrder(ActionKind::waitForUserEntry),
        makeActionKeyOrder(ActionKind::recon),         makeActionKeyOrder(ActionKind::unknown),
    };
    static_assert(int(ActionKind::unknown) == 7);
    return orders[int(kind)];
}

// An action in the documented key order: the same shared value when it already is.
ConfigValue orderedAction(const ConfigValue& element) {
    const ConfigDict* action = element.asDict();
    if (!action)
        return element;
    const QStringList& order = actionKeyOrder(detectActionKind(*action));
    if (action->isSorted(order, {}))
        return element;
    ConfigDict sorted = *action;
    sorted.sort(order, {});
    return ConfigValue(std::move(sorted));
}

// Recorded progress of a run on some Mac, never a setting to deploy.
QString progressKey(Domain domain) {
    switch (domain) {
    case Domain::setupChecklist:
        return QStringLiteral("statuses");
    case Domain::welcome:
        return QStringLiteral("completed");
    case Domain::setupManager:
        break;
    }
    return QString();
}

// An empty top-level text usually means "not filled in"; for Welcome's
// openWhenFinished it is the documented way to open nothing, which an unset
// key would turn back into the default app.
bool keepsEmptyText(Domain domain, const QString& key) {
    return domain == Domain::welcome && key == QLatin1String("openWhenFinished");
}

} // namespace

ConfigDict exportTopLevel(const ConfigDict& configuration, Domain domain) {
    ConfigDict dict = configuration;
    const QString progress = progressKey(domain);
    // One pass over the keys: a configuration can hold thousands of unfilled texts.
    dict.removeIf([&](const QString& key, const ConfigValue& value) {
        if (!progress.isEmpty() && key == progress)
            return true;
        return value.isString() && value.string().isEmpty() && !keepsEmptyText(domain, key);
    });
    const KeyOrder& order = topLevelOrder(domain);
    dict.sort(order.preferring, order.last);
    return dict;
}

bool ordersElements(Domain domain, const QString& key) {
    return domain == Domain::setupManager && key == QLatin1String("enrollmentActions");
}

ConfigValue exportElement(const ConfigValue& element) {
    return orderedAction(element);
}

ConfigDict exportDict(const ProjectModel& model, Domain domain) {
    ConfigDict dict = exportTopLevel(model.configuration(domain), domain);
    if (domain == Domain::setupManager) {
        const QString key = QStringLiteral("enrollmentActions");
        const ConfigValue* actions = dict.find(key);
        if (actions && actions->isArray()) {
            const ConfigArray& list = actions->array();
            // Most actions are already in order; the list is only rebuilt from the first that is not.
            qsizetype first = 0;
            ConfigValue changed;
            for (; first < list.size(); ++first) {
                changed = exportElement(list.at(first));
                if (changed.asDict() != list.at(first).asDict())
                    break;
            }
            if (first < list.size()) {
                ConfigArray rebuilt;
                rebuilt.reserve(list.size());
                rebuilt.append(list.mid(0, first));
                rebuilt.append(std::move(changed));
                for (qsizetype i = first + 1; i < list.size(); ++i)
                    rebuilt.append(exportElement(list.at(i)));
                dict.set(key, ConfigValue(std::move(rebuilt)));
            }
        }
    }
    return dict;
}

QByteArray exportData(const ProjectModel& model, Domain domain) {
    return PlistCodec::encodeData(ConfigValue(exportDict(model, domain)));
}

} // namespace PlistExporter
