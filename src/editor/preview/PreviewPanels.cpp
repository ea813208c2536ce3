#include "PreviewPanels.h"

#include "SetupManagerPreview.h"

#include "editor/window/EditorPanels.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include <QVBoxLayout>

namespace PreviewPanels {

void install() {
    EditorPanels::setPreviewFactory([](ProjectModel& model, EditorState& editor,
                                       EditorPanels::Preview preview, QWidget* parent) -> QWidget* {
        switch (preview) {
        case EditorPanels::Preview::setupManager:
            return new SetupManagerPreview(model, editor, parent);
        case EditorPanels::Preview::checklist:
        case EditorPanels::Preview::welcome:
            break;
        }
        auto* area = new QWidget(parent);
        area->setObjectName(preview == EditorPanels::Preview::welcome
                                ? QStringLiteral("editor.preview.welcome")
                                : QStringLiteral("editor.preview.checklist"));
        auto* column = new QVBoxLayout(area);
        column->addWidget(
            new ToneLabel(QStringLiteral("Preview"), Tokens::help(), ToneLabel::tertiary(), area), 0,
            Qt::AlignCenter);
        return area;
    });
}

} // namespace PreviewPanels
