#include "KeySpec.h"

namespace {
const QList<KeySpec>& emptyList() {
    static const QList<KeySpec> empty;
    return empty;
}
} // namespace

KeySpec::Kind::Kind(Case c, const QList<KeySpec>& nested)
    : m_case(c), m_nested(std::make_shared<const QList<KeySpec>>(nested)) {}

KeySpec::Kind KeySpec::Kind::enumeration(const QStringList& values, const QStringList& titles) {
    Kind k(Case::enumeration);
    k.m_values = values;
    k.m_titles = titles;
    return k;
}

KeySpec::Kind KeySpec::Kind::dictArray(const QList<KeySpec>& itemSpec) {
    return Kind(Case::dictArray, itemSpec);
}
KeySpec::Kind KeySpec::Kind::dict(const QList<KeySpec>& children) {
    return Kind(Case::dict, children);
}
KeySpec::Kind KeySpec::Kind::keyedDict(const QList<KeySpec>& valueSpec) {
    return Kind(Case::keyedDict, valueSpec);
}

const QList<KeySpec>& KeySpec::Kind::nested() const {
    return m_nested ? *m_nested : emptyList();
}
const QList<KeySpec>& KeySpec::Kind::itemSpec() const {
    return m_case == Case::dictArray ? nested() : emptyList();
}
const QList<KeySpec>& KeySpec::Kind::children() const {
    return m_case == Case::dict ? nested() : emptyList();
}
const QList<KeySpec>& KeySpec::Kind::valueSpec() const {
    return m_case == Case::keyedDict ? nested() : emptyList();
}

bool operator==(const KeySpec::Kind& a, const KeySpec::Kind& b) {
    return a.m_case == b.m_case && a.m_values == b.m_values && a.m_titles == b.m_titles &&
           a.nested() == b.nested();
}

bool operator==(const KeySpec& a, const KeySpec& b) {
    return a.key == b.key && a.title == b.title && a.kind == b.kind && a.description == b.description &&
           a.defaultValue == b.defaultValue && a.placeholder == b.placeholder && a.required == b.required &&
           a.jamfProOnly == b.jamfProOnly && a.deprecatedAliases == b.deprecatedAliases &&
           a.introducedIn == b.introducedIn && a.docURL == b.docURL &&
           a.supportsMarkdown == b.supportsMarkdown && a.supportsSubstitutions == b.supportsSubstitutions &&
           a.designedSection == b.designedSection;
}
