#pragma once

#include "StyledText.h"

#include <QString>

// Our reader of inline markdown for the preview's message texts: emphasis
// (* and _), strong (** and __), code spans, strikethrough (~ and ~~), links
// ([text](address) and <scheme:address>), backslash escapes and character
// references. White space and line breaks stay as written; there are no
// blocks. Raw HTML stays literal text, images show their description, and
// addresses are never opened or loaded.
namespace InlineMarkdown {
StyledText parse(const QString& source);
}
