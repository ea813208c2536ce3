#pragma once

// The Edit menu's text commands (undo, redo, cut, copy, paste, select all),
// sent to the text field that has the keyboard focus.
namespace TextCommands {

// `command` is the field's slot name ("undo", "copy", …). A focus that is not
// a text field, or a read-only one for the commands that change text, ignores it.
void apply(const char* command);

} // namespace TextCommands
