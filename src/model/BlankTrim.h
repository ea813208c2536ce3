#pragma once

#include <QString>

// The text without spaces (U+0020) and tabs at either end. Line breaks and every
// other white space stay: fields typed on one line count as empty only when they
// hold nothing but blanks, and command output keeps its other characters. For the
// Unicode space separators as well, see trimmedHorizontalSpace (HorizontalSpace.h).
QString trimmedSpacesAndTabs(const QString& text);
