#pragma once

#include "ToolGroup.h"

#include "toolkit/ToolInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

// One of the tools of the tools window. Its raw value, equal to the case
// name, is the stable key stored in favourites, recents and badges.
class Tool {
public:
    // Declaration order is catalogue order, and it is grouped.
    enum Case {
        showMeYourID,
        backgroundItems,
        notifications,
        payloadBuilder,
        psso,
        tickets,
        enrollment,
        fileVault,
        users,
        securityPosture,
        verifiedTokens,
        profileViewer,
        appInventory,
        wifiRoamTest,
        macHealth,
        networkCheck,
        resets,
        logCollector,
        scriptRunner,
        jamfConnections,
        computerLookup,
        jamfConnect,
        jamfProtect,
        profileToBlueprint,
        iconUploader,
    };

    constexpr Tool(Case value) : m_case(value) {}

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    QString symbol() const; // system symbol name of its icon
    QString blurb() const;
    ToolGroup group() const;
    // The guide: one sentence on when the tool is the right one, and the
    // numbered steps of using it (three, or four for the longer tools).
    QString whenToUse() const;
    QStringList steps() const;
    // The compact label under the tool's icon in the rail.
    QString shortLabel() const;
    // The tool as the tool-page kit describes it.
    ToolInfo info() const;

    // The tool whose identifier equals `raw` exactly (case-sensitive, untrimmed).
    static std::optional<Tool> fromRawValue(const QString& raw);
    static const QList<Tool>& allCases();
    // The group's tools in catalogue order; a new list on every call.
    static QList<Tool> tools(ToolGroup group);

    friend constexpr bool operator==(Tool, Tool) = default;

private:
    Case m_case;
};

size_t qHash(Tool tool, size_t seed = 0);
