#pragma once

#include "ToolInfo.h"
#include "ToolNavigator.h"

#include <optional>

class QWidget;

// Values the tools window hands down to every view inside a widget: the
// nearest ancestor (or the widget itself) that holds a value decides, so a
// view reads them when it needs them, not when it is built.
namespace ToolEnvironment {

void setNavigator(QWidget* host, const ToolNavigator& navigator);
// The nearest navigator; one that does nothing when no ancestor holds one.
ToolNavigator navigator(const QWidget* view);

// The tool whose page lies inside `host`; none clears it.
void setCurrentTool(QWidget* host, const std::optional<ToolInfo>& tool);
std::optional<ToolInfo> currentTool(const QWidget* view);

} // namespace ToolEnvironment
