#pragma once

#include <QString>

// The text without spaces and tabs at either end. Line breaks and other white space
// stay: fields typed on one line count as empty only when they hold nothing but blanks.
QString trimmedSpacesAndTabs(const QString& text);
