#pragma once

#include "Tool.h"

class QWidget;
struct ToolContext;

// Which page each tool opens: one entry per tool, each naming its page class
// (ToolPages.cpp). Every page is built the same way, from its ToolContext.
namespace ToolPages {

using Factory = QWidget* (*)(const ToolContext& context, QWidget* parent);

Factory factory(Tool tool);
// A new page of the tool.
QWidget* make(Tool tool, const ToolContext& context, QWidget* parent = nullptr);

} // namespace ToolPages
