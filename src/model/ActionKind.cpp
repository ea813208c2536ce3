#include "ActionKind.h"

#include <iterator>

QString rawValue(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return QStringLiteral("shell");
    case ActionKind::policy:
        return QStringLiteral("policy");
    case ActionKind::installomator:
        return QStringLiteral("installomator");
    case ActionKind::watchPath:
        return QStringLiteral("watchPath");
    case ActionKind::wait:
        return QStringLiteral("wait");
    case ActionKind::waitForUserEntry:
        return QStringLiteral("waitForUserEntry");
    case ActionKind::recon:
        return QStringLiteral("recon");
    case ActionKind::unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

std::optional<ActionKind> actionKindFromRaw(const QString& raw) {
    for (ActionKind k : allActionKinds())
        if (rawValue(k) == raw)
            return k;
    return std::nullopt;
}

const QList<ActionKind>& allActionKinds() {
    static const QList<ActionKind> all{
        ActionKind::shell, ActionKind::policy,           ActionKind::installomator, ActionKind::watchPath,
        ActionKind::wait,  ActionKind::waitForUserEntry, ActionKind::recon,         ActionKind::unknown};
    return all;
}

std::optional<QString> definingKey(ActionKind kind) {
    if (kind == ActionKind::unknown)
        return std::nullopt;
    return rawValue(kind);
}

QString shortTitle(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return QStringLiteral("Shell");
    case ActionKind::policy:
        return QStringLiteral("Policy");
    case ActionKind::installomator:
        return QStringLiteral("Installomator");
    case ActionKind::watchPath:
        return QStringLiteral("Watch Path");
    case ActionKind::wait:
        return QStringLiteral("Wait");
    case ActionKind::waitForUserEntry:
        return QStringLiteral("User Entry");
    case ActionKind::recon:
        return QStringLiteral("Inventory");
    case ActionKind::unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

QString menuTitle(ActionKind kind) {
    QString name;
    switch (kind) {
    case ActionKind::shell:
        name = QStringLiteral("Shell");
        break;
    case ActionKind::policy:
        name = QStringLiteral("Policy");
        break;
    case ActionKind::installomator:
        name = QStringLiteral("Installomator");
        break;
    case ActionKind::watchPath:
        name = QStringLiteral("Watch Path");
        break;
    case ActionKind::wait:
        name = QStringLiteral("Wait (seconds)");
        break;
    case ActionKind::waitForUserEntry:
        name = QStringLiteral("Wait for User Entry");
        break;
    case ActionKind::recon:
        name = QStringLiteral("Inventory");
        break;
    case ActionKind::unknown:
        return QStringLiteral("Unknown");
    }
    return name + QStringLiteral("  \u00B7  ") + *definingKey(kind);
}

bool jamfProOnly(ActionKind kind) {
    return kind == ActionKind::policy || kind == ActionKind::waitForUserEntry || kind == ActionKind::recon;
}

namespace {

// The place of a kind's key in the order of detection, by the key's length
// first: most keys of an action are no kind's and fail on their length.
int detectionRank(const QString& key) {
    switch (key.size()) {
    case 4:
        return key == u"wait" ? 6 : -1;
    case 5:
        return key == u"shell" ? 0 : key == u"recon" ? 5 : -1;
    case 6:
        return key == u"policy" ? 1 : -1;
    case 9:
        return key == u"watchPath" ? 3 : -1;
    case 13:
        return key == u"installomator" ? 2 : -1;
    case 16:
        return key == u"waitForUserEntry" ? 4 : -1;
    default:
        return -1;
    }
}

} // namespace

ActionKind detectActionKind(const ConfigDict& action) {
    // One pass over the keys, as every change of a long action list asks for
    // the kind of each action; where an action holds several kinds' keys, the
    // one earliest in this order wins.
    static constexpr ActionKind order[] = {
        ActionKind::shell,     ActionKind::policy,           ActionKind::installomator,
        ActionKind::watchPath, ActionKind::waitForUserEntry, ActionKind::recon,
        ActionKind::wait};
    int best = int(std::size(order));
    for (const QString& key : action.keys())
        if (const int rank = detectionRank(key); rank >= 0 && rank < best)
            best = rank;
    return best < int(std::size(order)) ? order[best] : ActionKind::unknown;
}

ConfigDict blankAction(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return {
            {"label", "Shell"}, {"icon", "symbol:terminal"}, {"shell", "/usr/bin/"}, {"requiresRoot", true}};
    case ActionKind::policy:
        return {{"label", "Jamf Policy"}, {"icon", "symbol:arrow.triangle.2.circlepath"}, {"policy", ""}};
    case ActionKind::installomator:
        return {{"label", "Installomator"}, {"icon", "symbol:arrow.down.circle"}, {"installomator", ""}};
    case ActionKind::watchPath:
        return {{"label", "Watch Path"},
                {"icon", "symbol:folder"},
                {"watchPath", "/Applications/"},
                {"timeout", 600}};
    case ActionKind::wait:
        return {{"label", "Wait"}, {"icon", "symbol:hourglass"}, {"wait", 20}};
    case ActionKind::waitForUserEntry:
        return {
            {"label", "Submit User Entry"}, {"icon", "symbol:person.crop.circle"}, {"waitForUserEntry", ""}};
    case ActionKind::recon:
        return {{"label", "Inventory Update"}, {"icon", "symbol:doc.text"}, {"recon", ""}};
    case ActionKind::unknown:
        return {{"label", "Unknown"}, {"icon", "symbol:gearshape"}};
    }
    return {};
}
