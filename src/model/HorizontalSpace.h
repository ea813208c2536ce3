#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// "Whitespace but not line breaks": the tab and the Unicode space separators
// (space, no-break space, em space …). Colour text and label lines are trimmed
// of these only, so a stray line break still makes the text invalid.
bool isHorizontalSpace(QChar c);
QString trimmedHorizontally(QStringView text);
