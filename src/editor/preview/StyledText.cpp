#include "StyledText.h"

quint8 StyledText::stylesAt(qsizetype position) const {
    for (const Span& s : spans)
        if (position >= s.start && position < s.start + s.length)
            return s.styles;
    return 0;
}
