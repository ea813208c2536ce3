#include "catalog_io/PlistExporter.h"

#include "model/ActionKind.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"

namespace PlistExporter {

namespace {

struct KeyOrder {
    QStringList preferring;
    QStringList last;
};

const KeyOrder& topLevelOrder(Domain domain) {
    static const KeyOrder manager{{"enrollmentActions",
                                   "title",
                                   "message",
                                   "icon",
                                   "banner",
                                   "background",
                                   "accentColor",
                                   "tileColor",
                                   "runAt",
                                   "finalAction",
                                   "finalCountdown",
                                   "finishedMessage",
                                   "startingMessage",
                                   "computerNameTemplate",
                                   "computerID",
                                   "enrollmentUserID",
                                   "totalDownloadBytes",
                                   "hideActionLabels",
                                   "networkQualityCheck",
                                   "finishedScript",
                                   "finishedTrigger",
                                   "help",
                                   "userEntry"},
                                  {}};
    static const KeyOrder checklist{{"DEBUG", "icon", "title", "message", "accentColor", "hideOtherApps",
                                     "showIconInDock", "allowQuit", "openWhenFinished",
                                     "openWhenFinishedHide", "finishedScript", "background", "blur",
                                     "scriptLogging", "steps"},
                                    {"steps"}};
    static const KeyOrder welcome{{"DEBUG", "showWelcome", "openWhenFinished", "title", "background", "blur",
                                   "titleColor", "buttonColor", "titleFont", "titleFontSize",
                                   "titleFontStyle", "showLanguages", "languages", "secondaryLanguageCode",
                                   "excludedAccounts"},
                                  {}};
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

QStringList actionKeyOrder(ActionKind kind) {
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

ConfigDict exportDict(const ProjectModel& model, Domain domain) {
    ConfigDict dict = model.configuration(domain);
    if (const QString progress = progressKey(domain); !progress.isEmpty())
        dict.remove(progress);

    const QStringList keys = dict.keys();
    for (const QString& key : keys) {
        const ConfigValue* value = dict.find(key);
        if (value->isString() && value->string().isEmpty() && !keepsEmptyText(domain, key))
            dict.remove(key);
    }

    const KeyOrder& order = topLevelOrder(domain);
    dict.sort(order.preferring, order.last);

    if (domain == Domain::setupManager) {
        const ConfigValue* actions = dict.find(QStringLiteral("enrollmentActions"));
        if (actions && actions->isArray()) {
            ConfigArray rebuilt;
            for (const ConfigValue& element : actions->array()) {
                const ConfigDict* action = element.asDict();
                if (!action) {
                    rebuilt.append(element);
                    continue;
                }
                ConfigDict sorted = *action;
                sorted.sort(actionKeyOrder(detectActionKind(sorted)), {});
                rebuilt.append(ConfigValue(std::move(sorted)));
            }
            dict.set(QStringLiteral("enrollmentActions"), ConfigValue(std::move(rebuilt)));
        }
    }
    return dict;
}

QByteArray exportData(const ProjectModel& model, Domain domain) {
    return PlistCodec::encodeData(ConfigValue(exportDict(model, domain)));
}

} // namespace PlistExporter
