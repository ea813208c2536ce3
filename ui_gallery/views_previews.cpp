// The live previews of the editor: the Setup Manager mock-up idle, mid-run,
// waiting for user entry and finished, at a small and a large pane width.
#include "Gallery.h"

#include "catalog_io/Templates.h"
#include "editor/core/EditorState.h"
#include "editor/preview/ChecklistPreview.h"
#include "editor/preview/PreviewAnimations.h"
#include "editor/preview/SetupManagerPreview.h"
#include "editor/preview/TestRunController.h"
#include "editor/preview/WelcomePreview.h"
#include "model/ProjectModel.h"
#include "support/VirtualScheduler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>

namespace {

// Keeps everything a preview depends on alive for as long as the widget handed to the gallery. C++
// destroys the members after the destructor body but before the QWidget base, and it is the base
// that would normally delete child widgets. Without the explicit delete in the body, the previews
// would outlive the model and editor they were built on.
struct Holder : QWidget {
    // The views go before the model they observe.
    ~Holder() override { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }
    ProjectModel model;
    EditorState editor;
    // Plays the previews' timers on a clock of its own, so a state mid-run can be shown.
    VirtualScheduler clock;
};

ConfigDict withUserEntry() {
    ConfigDict config = Templates::sampleSetupManager(MDMTarget::jamfPro);
    config.insert(
        "userEntry",
        ConfigDict{{"department", ConfigDict{{"options", ConfigValue::strings({"Sales", "Support", "IT"})}}},
                   {"email", ConfigDict{{"placeholder", "name@example.com"},
                                        {"validation", "[a-z.]+@example\\.com"},
                                        {"validationMessage", "Use your work address"}}},
                   {"assetTag", ConfigDict{{"default", "A-1042"}}}});
    return config;
}

// A Setup Manager preview in a pane of the given size, after `play` ran on it.
QWidget* setupManager(QSize pane, const ConfigDict& config,
                      const std::function<void(SetupManagerPreview&, VirtualScheduler&)>& play = {}) {
    // A static switch that is not turned back on here, so it stays off for previews built later.
    // It is set before the preview is constructed.
    PreviewAnimations::setEnabled(false);
    // The holder has no parent, so whoever receives the returned pointer owns it, and deleting it
    // takes the preview, model and clock along.
    auto* holder = new Holder;
    holder->setFixedSize(pane);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The model is filled before the preview exists, so the preview is built on the finished
    // configuration and not on an empty project.
    holder->model.setSetupManager(config);
    auto* preview = new SetupManagerPreview(holder->model, holder->editor);
    // Adding the preview to the layout makes it a direct child of the holder, which is what the
    // holder's destructor searches for.
    layout->addWidget(preview);
    // Showing the pane and running the pending events gives the preview its real size before
    // `play` starts clicking in it.
    holder->show();
    QApplication::processEvents();
    // Entries that show the idle state pass no function, and calling an empty std::function would
    // throw.
    if (play)
        play(*preview, holder->clock);
    return holder;
}

// Looks a button up by object name at any depth below `root`. The click runs its handlers before
// returning, so a caller can advance the clock straight afterwards. If no button has that name,
// nothing happens and the preview stays as it was.
void press(QWidget& root, const char* name) {
    if (auto* b = root.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
}

// A pane of the given kind on a project holding `checklist` and `welcome`.
template <class Preview>
QWidget* pane(QSize size, const ConfigDict& checklist, const ConfigDict& welcome, std::optional<int> selected,
              const std::function<void(Preview&, VirtualScheduler&)>& play = {}) {
    PreviewAnimations::setEnabled(false);
    auto* holder = new Holder;
    holder->setFixedSize(size);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both documents are set for either kind of preview; callers pass an empty dictionary for the
    // one they don't show.
    holder->model.setSetupChecklist(checklist);
    holder->model.setWelcome(welcome);
    // The selection is in place before the preview is constructed, so it starts out on that step.
    // std::nullopt means no step is selected.
    holder->editor.setSelectedStep(selected);
    auto* preview = new Preview(holder->model, holder->editor);
    layout->addWidget(preview);
    holder->show();
    QApplication::processEvents();
    if (play)
        play(*preview, holder->clock);
    return holder;
}

// Puts the given steps into a copy of the sample checklist, so settings outside "steps" still come
// from the sample.
ConfigDict checklistWith(const QList<ConfigDict>& steps) {
    ConfigDict config = Templates::sampleChecklist();
    config.insert("steps", ConfigValue::dicts(steps));
    return config;
}

// The order is a contract with the `names` array used at registration: entry i here is shown under
// name i there. Adding, removing or moving a step means changing that array and its loop bound
// too. The list is built on the first call and then shared.
const QList<ConfigDict>& kindSteps() {
    static const QList<ConfigDict> steps = {
        ConfigDict{{"kind", "agreement"},
                   {"title", "Terms of use"},
                   {"message", "Read and accept the **terms**."},
                   {"document", "/Library/Terms/EULA.pdf"},
                   {"identifier", "terms"}},
        ConfigDict{{"kind", "open"},
                   {"title", "Open Self Service"},
                   {"item", "/Applications/Self Service.app"},
                   {"identifier", "selfservice"},
                   {"windowPosition", "left"}},
        ConfigDict{{"kind", "defaultApp"},
                   {"title", "Choose your browser"},
                   {"bundle-id", ConfigValue::strings({"com.google.Chrome", "org.mozilla.firefox"})},
                   {"mayKeepCurrent", true}},
        ConfigDict{{"kind", "screensharing"},
                   {"title", "Allow screen recording"},
                   {"bundle-id", ConfigValue::strings({"us.zoom.xos", "com.microsoft.teams2"})}},
        ConfigDict{{"kind", "dock"},
                   {"title", "Set up your Dock"},
                   {"dockAction", ConfigValue::strings({"replace", "add"})},
                   {"mayKeepCurrent", true},
                   {"dockItems", ConfigValue::strings({"/Applications/Safari.app", "com.apple.mail",
                                                       "/Users/Shared", "~/Downloads", "Documents:stack"})}},
        ConfigDict{{"kind", "wallpaper"},
                   {"title", "Pick a wallpaper"},
                   {"windowPosition", "focus"},
                   {"blur", true}},
        ConfigDict{{"kind", "message"}, {"title", "A movie"}, {"movie", "https://example.com/intro.mov"}},
    };
    return steps;
}

// Initialising this constant runs the lambda, which is how the entries get registered without
// anyone calling into this code; the value itself carries no information. The inner lambdas run
// later, when a view is wanted, so they capture by value: the sizes and dictionaries here are gone
// by then.
const bool registered = [] {
    const QSize small(620, 760), large(1000, 900);
    Gallery::add(QStringLiteral("preview-setup-manager-empty"), [=] { return setupManager(large, {}); });
    Gallery::add(QStringLiteral("preview-setup-manager-sample"),
                 [=] { return setupManager(large, Templates::sampleSetupManager(MDMTarget::jamfPro)); });
    Gallery::add(QStringLiteral("preview-setup-manager-small"),
                 [=] { return setupManager(small, Templates::sampleSetupManager(MDMTarget::jamfPro)); });
    Gallery::add(QStringLiteral("preview-setup-manager-running"), [=] {
        return setupManager(large, Templates::sampleSetupManager(MDMTarget::jamfPro),
                            [](auto& p, auto& clock) {
                                press(p, "setupManagerPreview.testRun");
                                // Moves the virtual clock forward by 4710 in a single call, so the
                                // run is caught at the same point however fast the machine is.
                                clock.advance(500 + 2 * 2100 + 10);
                            });
    });
    Gallery::add(QStringLiteral("preview-setup-manager-user-entry"), [=] {
        return setupManager(large, withUserEntry(), [](auto& p, auto& clock) {
            press(p, "setupManagerPreview.testRun");
            clock.advance(150);
        });
    });
    Gallery::add(QStringLiteral("preview-setup-manager-user-entry-small"), [=] {
        // Gets to the user entry through a button of its own instead of a test run, so the clock
        // is not needed and its parameter stays unnamed.
        return setupManager(small, withUserEntry(),
                            [](auto& p, auto&) { press(p, "setupManagerPreview.showUserEntry"); });
    });
    Gallery::add(QStringLiteral("preview-setup-manager-finished"), [=] {
        ConfigDict config = Templates::sampleSetupManager(MDMTarget::jamfPro);
        config.insert("banner", "#1F4E8C");
        config.insert("help", true);
        config.insert("networkCheck", ConfigDict{});
        config.insert("finalCountdown", qint64(300));
        // Without a "userEntry" section the run has no entry to wait for and can play through to
        // its end.
        config.remove("userEntry");
        return setupManager(large, config, [](auto& p, auto& clock) {
            press(p, "setupManagerPreview.testRun");
            clock.advance(60000);
        });
    });

    const QSize pane1(900, 860), narrow(620, 760);
    // Built once at registration; the entries below each hold a copy.
    const ConfigDict kinds = checklistWith(kindSteps());
    Gallery::add(QStringLiteral("preview-checklist-empty"),
                 [=] { return pane<ChecklistPreview>(pane1, ConfigDict{}, {}, std::nullopt); });
    Gallery::add(QStringLiteral("preview-checklist-sample"), [=] {
        return pane<ChecklistPreview>(pane1, Templates::sampleChecklist(), {}, std::nullopt);
    });
    Gallery::add(QStringLiteral("preview-checklist-sample-small"), [=] {
        return pane<ChecklistPreview>(narrow, Templates::sampleChecklist(), {}, std::nullopt);
    });
    // Named after the steps in kindSteps(), in the same order. For i = 3 the entry is
    // "preview-checklist-screen-recording" and selects the "screensharing" step.
    const char* const names[] = {"agreement", "open-left",       "default-app", "screen-recording",
                                 "dock",      "wallpaper-focus", "movie"};
    // The bound has to equal the length of both lists. Each lambda copies i, so it keeps its own
    // step after the loop has moved on.
    for (int i = 0; i < 7; ++i)
        Gallery::add(QStringLiteral("preview-checklist-") + QString::fromLatin1(names[i]),
                     [=] { return pane<ChecklistPreview>(pane1, kinds, {}, i); });
    Gallery::add(QStringLiteral("preview-checklist-walkthrough"), [=] {
        // The preview type has to be spelled out, because it can't be deduced from a lambda passed
        // as a std::function.
        return pane<ChecklistPreview>(pane1, kinds, {}, std::nullopt,
                                      [](ChecklistPreview& p, VirtualScheduler& clock) {
                                          press(p, "checklistPreview.walkThrough");
                                          clock.advance(1400 * 2 + 10);
                                      });
    });
    Gallery::add(QStringLiteral("preview-checklist-all-done"), [=] {
        return pane<ChecklistPreview>(pane1, kinds, {}, std::nullopt,
                                      [](ChecklistPreview& p, VirtualScheduler& clock) {
                                          press(p, "checklistPreview.walkThrough");
                                          // Comes to 11200, one stretch of 1400 more than the
                                          // seven steps in `kinds`, whereas the walkthrough entry
                                          // above stops at 2810, after two stretches.
                                          clock.advance(1400 * 8);
                                      });
    });

    Gallery::add(QStringLiteral("preview-welcome-empty"),
                 [=] { return pane<WelcomePreview>(pane1, {}, ConfigDict{}, std::nullopt); });
    Gallery::add(QStringLiteral("preview-welcome-sample"),
                 [=] { return pane<WelcomePreview>(pane1, {}, Templates::sampleWelcome(), std::nullopt); });
    Gallery::add(QStringLiteral("preview-welcome-light-small"), [=] {
        return pane<WelcomePreview>(narrow, {},
                                    ConfigDict{{"background", "#F4F1EA"},
                                               {"title", "Hello, new Mac"},
                                               {"titleFontStyle", "SemiBold Italic"},
                                               {"titleFontSize", qint64(80)},
                                               {"languages", ConfigValue::strings({"en", "de", "fr"})}},
                                    std::nullopt);
    });
    // Differs from the empty entry in that a configuration exists but has "showWelcome" set to
    // false.
    Gallery::add(QStringLiteral("preview-welcome-off"), [=] {
        return pane<WelcomePreview>(
            pane1, {}, ConfigDict{{"background", "photo.jpg"}, {"showWelcome", false}, {"blur", false}},
            std::nullopt);
    });
    return true;
}();

} // namespace
