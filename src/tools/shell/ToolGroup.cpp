#include "ToolGroup.h"

#include <QHash>

namespace {
struct GroupData {
    const char16_t* title;
    const char* tint;
};

// In the order of ToolGroup::Case.
constexpr GroupData groups[] = {
    {u"Profile helpers", "#0A84FF"}, {u"Identity", "#5856D6"},    {u"FileVault and Users", "#FF9500"},
    {u"Diagnostics", "#34C759"},     {u"Maintenance", "#8E8E93"}, {u"Jamf", "#30B0C7"},
};
} // namespace

QString ToolGroup::rawValue() const {
    return QString::fromUtf16(groups[m_case].title);
}

QColor ToolGroup::tint() const {
    return QColor(QString::fromLatin1(groups[m_case].tint));
}

std::optional<ToolGroup> ToolGroup::fromRawValue(const QString& raw) {
    for (ToolGroup group : allCases())
        if (group.rawValue() == raw)
            return group;
    return std::nullopt;
}

const QList<ToolGroup>& ToolGroup::allCases() {
    static const QList<ToolGroup> all{profileHelpers, identity, fileVault, diagnostics, maintenance, jamf};
    return all;
}

size_t qHash(ToolGroup group, size_t seed) {
    return qHash(group.rawValue(), seed);
}
