// The Setup Checklist sidebar in each of its sections and the step editor
// for several kinds, on the sample checklist and Welcome screen.
#include "Gallery.h"

#include "catalog_io/Templates.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "editor/window/EditorState.h"
#include "model/ProjectModel.h"

#include <QVBoxLayout>

namespace {

QWidget* checklist(const QString& section, std::optional<int> selected = std::nullopt,
                   QSize size = {370, 1100}) {
    auto* host = new QWidget;
    auto* model = new ProjectModel(host);
    auto* editor = new EditorState(host);
    model->setSetupChecklist(Templates::sampleChecklist());
    model->setWelcome(Templates::sampleWelcome());
    model->setActiveTab(ProductTab::setupChecklist);
    editor->setOpenChecklistSection(section);
    editor->setSelectedStep(selected);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChecklistSidebar(*model, *editor, SidebarServices{}, host));
    host->setFixedSize(size);
    return host;
}

int stepOfKind(const QString& kind) {
    ProjectModel model;
    model.setSetupChecklist(Templates::sampleChecklist());
    const QList<ConfigDict> steps = model.items(Domain::setupChecklist);
    for (int i = 0; i < steps.size(); ++i)
        if (steps.at(i).value("kind") == ConfigValue(kind))
            return i;
    return 0;
}

const bool registered = [] {
    for (const char* section : {"window", "steps", "welcome", "pppc", "advanced"})
        Gallery::add(QStringLiteral("editor-sc-sidebar-") + section,
                     [section] { return checklist(section); });
    for (const char* kind : {"message", "agreement", "dock", "script"})
        Gallery::add(QStringLiteral("editor-sc-step-") + kind, [kind] {
            return checklist("steps", stepOfKind(kind), {370, 1400});
        });
    return true;
}();

} // namespace
