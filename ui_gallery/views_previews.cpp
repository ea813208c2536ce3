// The live previews of the editor: the Setup Manager mock-up idle, mid-run,
// waiting for user entry and finished, at a small and a large pane width.
#include "Gallery.h"

#include "catalog_io/Templates.h"
#include "editor/preview/PreviewAnimations.h"
#include "editor/preview/PreviewPanels.h"
#include "editor/preview/SetupManagerPreview.h"
#include "editor/preview/TestRunController.h"
#include "editor/window/EditorState.h"
#include "model/ProjectModel.h"
#include "widgets/VirtualScheduler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>

namespace {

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
    PreviewAnimations::setEnabled(false);
    auto* holder = new Holder;
    holder->setFixedSize(pane);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    holder->model.setSetupManager(config);
    auto* preview = new SetupManagerPreview(holder->model, holder->editor);
    layout->addWidget(preview);
    holder->show();
    QApplication::processEvents();
    if (play)
        play(*preview, holder->clock);
    return holder;
}

void press(QWidget& root, const char* name) {
    if (auto* b = root.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
}

const bool registered = [] {
    // The editor window's own gallery pictures show the real previews too.
    PreviewPanels::install();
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
        return setupManager(small, withUserEntry(),
                            [](auto& p, auto&) { press(p, "setupManagerPreview.showUserEntry"); });
    });
    Gallery::add(QStringLiteral("preview-setup-manager-finished"), [=] {
        ConfigDict config = Templates::sampleSetupManager(MDMTarget::jamfPro);
        config.insert("banner", "#1F4E8C");
        config.insert("help", true);
        config.insert("networkCheck", ConfigDict{});
        config.insert("finalCountdown", qint64(300));
        config.remove("userEntry");
        return setupManager(large, config, [](auto& p, auto& clock) {
            press(p, "setupManagerPreview.testRun");
            clock.advance(60000);
        });
    });
    return true;
}();

} // namespace
