#pragma once

#include "Tool.h"

class QWidget;
class ToolStatus;
struct ToolContext;

// Which page each tool opens: one entry per tool, each naming its page class
// (ToolPages.cpp). Every page is built the same way, from its ToolContext; a page
// whose reads give its tool's badge has them posted to the tool status.
namespace ToolPages {

using Factory = QWidget* (*)(const ToolContext& context, ToolStatus& status, QWidget* parent);

Factory factory(Tool tool);
// A new page of the tool.
QWidget* make(Tool tool, const ToolContext& context, ToolStatus& status, QWidget* parent = nullptr);

} // namespace ToolPages
