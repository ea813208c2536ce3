#include "StepKindStyle.h"

#include <QHash>

const StepKindStyle& StepKindStyle::of(std::optional<StepKind> kind) {
    static const StepKindStyle unknown{
        QStringLiteral("Unknown"), QStringLiteral("#FF3B30"), QStringLiteral("symbol:gearshape"),
        QStringLiteral("This step has no recognized kind. Pick one below to make it valid.")};
    static const QHash<StepKind, StepKindStyle> styles{
        {StepKind::message,
         {"Message", "#8E8E93", "symbol:doc.text", "Title, message and an image. No interaction."}},
        {StepKind::agreement,
         {"Agreement", "#AF52DE", "symbol:checkmark.circle",
          "Shows a document; user must scroll to the end and tick \"I agree\"."}},
        {StepKind::open,
         {"Open", "#007AFF", "symbol:app.badge", "Prompts the user to open an app, file or URL."}},
        {StepKind::defaultApp,
         {"Default App", "#34C759", "symbol:globe",
          "Confirm or choose the default app for a URL scheme or file type."}},
        {StepKind::screensharing,
         {"Screen Recording", "#FF9500", "symbol:dock.rectangle",
          "Opens the Screen Recording privacy pane and waits until the apps are enabled."}},
        {StepKind::dock,
         {"Dock", "#5856D6", "symbol:dock.rectangle",
          "Recommend Dock items; user can keep, add or replace."}},
        {StepKind::wallpaper,
         {"Wallpaper", "#30B0C7", "symbol:paintbrush",
          "Grid of images from a folder; user picks a wallpaper."}},
        {StepKind::script,
         {"Script", "#FF3B30", "symbol:terminal",
          "Open step with custom lifecycle scripts. Here be dragons."}},
    };
    if (!kind)
        return unknown;
    const auto it = styles.constFind(*kind);
    return it == styles.constEnd() ? unknown : *it;
}
