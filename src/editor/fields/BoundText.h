#pragma once

#include "model/ValueBinding.h"

class FieldChrome;

// Binds a text field to a key's text: it shows the key's text whenever the
// model changes (without moving the cursor when the text is the same) and
// writes what the user types, nothing else. An emptied field removes the key
// unless `keepEmpty`. `title` names the field for FieldInput's refusals.
void bindText(FieldChrome* field, ValueBinding value, const QString& title, bool keepEmpty);
