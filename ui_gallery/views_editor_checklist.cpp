// The Setup Checklist sidebar in each of its sections and the step editor
// for several kinds, on the sample checklist and Welcome screen.
#include "Gallery.h"
#include "GallerySidebar.h"

#include "catalog_io/StepLibrary.h"
#include "catalog_io/Templates.h"
#include "editor/core/EditorState.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "model/ProjectModel.h"
#include "model/StepKind.h"

#include <QVBoxLayout>

namespace {

// The sidebar on the sample checklist; `step`, when given, is added at the end
// of its steps and selected.
QWidget* checklist(const QString& section, std::optional<int> selected = std::nullopt,
                   QSize size = {370, 1100}, const std::optional<ConfigDict>& step = std::nullopt) {
    auto* host = new QWidget;
    auto* model = new ProjectModel(host);
    auto* editor = new EditorState(host);
    model->setSetupChecklist(Templates::sampleChecklist());
    if (step) {
        QList<ConfigDict> steps = model->items(Domain::setupChecklist);
        steps.append(*step);
        model->setItems(steps, Domain::setupChecklist);
        selected = int(steps.size()) - 1;
    }
    model->setWelcome(Templates::sampleWelcome());
    model->setActiveTab(ProductTab::setupChecklist);
    editor->setOpenChecklistSection(section);
    editor->setSelectedStep(selected);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChecklistSidebar(*model, *editor, galleryServices(), host));
    host->setFixedSize(size);
    return host;
}

// A new step of `kind` as the library makes it, with a few values that show
// the kind's fields filled in.
ConfigDict stepOf(StepKind kind) {
    ConfigDict step = StepLibrary::newStep(kind);
    switch (kind) {
    case StepKind::dock:
        step.set("dockAction", ConfigValue::strings({"add", "shuffle", "keep"}));
        break;
    case StepKind::defaultApp:
        step.set("bundle-id", ConfigValue::strings({"com.google.Chrome", "com.apple.Safari"}));
        step.set("urlScheme", "http");
        break;
    case StepKind::script:
        step.set("prepareScript", "exec \"/Library/Management/prepare.sh\"");
        step.set("buttonScript", "#!/bin/sh\nopen -a \"Self Service+\"\n");
        break;
    default:
        break;
    }
    return step;
}

const bool registered = [] {
    for (const char* section : {"window", "steps", "welcome", "pppc", "advanced"})
        Gallery::add(QStringLiteral("editor-sc-sidebar-") + section,
                     [section] { return checklist(section); });
    for (StepKind kind : allStepKinds())
        Gallery::add(QStringLiteral("editor-sc-step-") + rawValue(kind), [kind] {
            return checklist("steps", std::nullopt, {370, kind == StepKind::script ? 2300 : 1700},
                             stepOf(kind));
        });
    return true;
}();

} // namespace
