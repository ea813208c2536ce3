#include "model/TextTrim.h"

namespace {

template <typename Drop> QStringView trimmed(QStringView text, Drop drop) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && drop(text.at(from)))
        ++from;
    while (to > from && drop(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString trimmedSpacesAndTabs(const QString& text) {
    return trimmed(text, [](QChar c) { return c == u' ' || c == u'\t'; }).toString();
}

bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontalSpace(QStringView text) {
    return trimmed(text, isHorizontalSpace).toString();
}
