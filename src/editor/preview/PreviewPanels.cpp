#include "PreviewPanels.h"

#include "ChecklistPreview.h"
#include "SetupManagerPreview.h"
#include "WelcomePreview.h"

#include "editor/window/EditorPanels.h"

namespace PreviewPanels {

void install() {
    EditorPanels::setPreviewFactory([](ProjectModel& model, EditorState& editor,
                                       EditorPanels::Preview preview, QWidget* parent) -> QWidget* {
        switch (preview) {
        case EditorPanels::Preview::setupManager:
            return new SetupManagerPreview(model, editor, parent);
        case EditorPanels::Preview::checklist:
            return new ChecklistPreview(model, editor, parent);
        case EditorPanels::Preview::welcome:
            break;
        }
        return new WelcomePreview(model, editor, parent);
    });
}

} // namespace PreviewPanels
