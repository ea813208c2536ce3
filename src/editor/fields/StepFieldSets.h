#pragma once

#include "model/DictBinding.h"

#include "model/StepKind.h"

#include <functional>
#include <optional>

class FilePanels;
class QWidget;

// The fields a Setup Checklist step has beyond the common ones, one set per
// kind, each control bound to one key of `step`. A message step and a step of
// no known kind have none (null). The sets keep no state: every control reads
// the step on each change.
namespace StepFieldSets {

// Asks for the agreement's document; the chosen file's path, or none when
// cancelled.
using DocumentChooser = std::function<std::optional<QString>(QWidget* parent)>;

// The set of `kind` in one column, or null.
QWidget* fields(std::optional<StepKind> kind, const DictBinding& step, const DocumentChooser& chooseDocument,
                QWidget* parent);

QWidget* agreementFields(const DictBinding& step, const DocumentChooser& chooseDocument, QWidget* parent);
// The open fields; with `isScript`, the warning, the environment line and one
// field per lifecycle script follow.
QWidget* openFields(const DictBinding& step, bool isScript, QWidget* parent);
QWidget* defaultAppFields(const DictBinding& step, QWidget* parent);
QWidget* screensharingFields(const DictBinding& step, QWidget* parent);
QWidget* dockFields(const DictBinding& step, QWidget* parent);
QWidget* wallpaperFields(const DictBinding& step, QWidget* parent);

// The document chooser of `panels`' open panel: one file of the types an
// agreement shows (text, Markdown, RTF, RTFD, PDF).
DocumentChooser panelDocumentChooser(FilePanels& panels);

} // namespace StepFieldSets
