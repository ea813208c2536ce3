#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The two ways the program trims text that is meant to be one line.

// Without spaces (U+0020) and tabs at either end. Line breaks and every other white
// space stay: fields typed on one line count as empty only when they hold nothing but
// blanks, and command output keeps its other characters.
QString trimmedSpacesAndTabs(const QString& text);

// "Whitespace but not line breaks": the tab and the Unicode space separators (space,
// no-break space, em space …). Colour text and label lines are trimmed of these only,
// so a stray line break still makes the text invalid.
bool isHorizontalSpace(QChar c);
QString trimmedHorizontalSpace(QStringView text);
