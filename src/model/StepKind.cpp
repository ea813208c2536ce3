#include "StepKind.h"

QString rawValue(StepKind kind) {
    switch (kind) {
    case StepKind::message:
        return QStringLiteral("message");
    case StepKind::agreement:
        return QStringLiteral("agreement");
    case StepKind::open:
        return QStringLiteral("open");
    case StepKind::defaultApp:
        return QStringLiteral("defaultApp");
    case StepKind::screensharing:
        return QStringLiteral("screensharing");
    case StepKind::dock:
        return QStringLiteral("dock");
    case StepKind::wallpaper:
        return QStringLiteral("wallpaper");
    case StepKind::script:
        return QStringLiteral("script");
    }
    return {};
}

std::optional<StepKind> stepKindFromRaw(const QString& raw) {
    for (StepKind k : allStepKinds())
        if (rawValue(k) == raw)
            return k;
    return std::nullopt;
}

const QList<StepKind>& allStepKinds() {
    static const QList<StepKind> all{StepKind::message,    StepKind::agreement,     StepKind::open,
                                     StepKind::defaultApp, StepKind::screensharing, StepKind::dock,
                                     StepKind::wallpaper,  StepKind::script};
    return all;
}

std::optional<StepKind> detectStepKind(const ConfigDict& step) {
    const ConfigValue* kind = step.find(QStringLiteral("kind"));
    if (!kind || !kind->isString())
        return std::nullopt;
    return stepKindFromRaw(kind->string());
}
