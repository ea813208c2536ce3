#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <compare>
#include <cstddef>
#include <optional>

// One of the six sections the tools window sorts its tools into. Its raw
// value is the section's display title.
class ToolGroup {
public:
    enum Case { profileHelpers, identity, fileVault, diagnostics, maintenance, jamf };

    constexpr ToolGroup(Case value) : m_case(value) {}

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString title() const { return rawValue(); }
    // The colour of the group's heading in the gallery.
    QColor tint() const;

    // The group whose title equals `raw` exactly; a case name is not a title.
    static std::optional<ToolGroup> fromRawValue(const QString& raw);
    // The six groups in the order the gallery and the rail show them.
    static const QList<ToolGroup>& allCases();

    friend constexpr bool operator==(ToolGroup, ToolGroup) = default;

private:
    Case m_case;
};

size_t qHash(ToolGroup group, size_t seed = 0);
