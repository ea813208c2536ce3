#pragma once

#include "model/ValueBinding.h"

class FieldChrome;

// Binds a text field to a key's text: it shows the key's text whenever the
// model changes (without moving the cursor when the text is the same) and
// writes what the user types, nothing else. An emptied field removes the key
// unless `keepEmpty`. FieldInput's refusals name the binding's key.
void bindText(FieldChrome* field, ValueBinding value, bool keepEmpty);
