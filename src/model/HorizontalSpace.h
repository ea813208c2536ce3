#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// "Whitespace but not line breaks": the tab and the Unicode space separators
// (space, no-break space, em space …). Colour text and label lines are trimmed
// of these only, so a stray line break still makes the text invalid. For spaces
// and tabs alone, see trimmedSpacesAndTabs (BlankTrim.h).
bool isHorizontalSpace(QChar c);
QString trimmedHorizontalSpace(QStringView text);
