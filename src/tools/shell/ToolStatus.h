#pragma once

#include "QuickCheckSources.h"
#include "Tool.h"
#include "ToolBadge.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>

#include <optional>

// The badges of the tools and the state of the gallery's quick checks, shared
// by everything in the tools window. Nothing is stored: a launch starts with
// no badges and no run. Used on the GUI thread.
class ToolStatus : public QObject {
    Q_OBJECT
public:
    // Whether the quick checks have run: never, now, or finished at a moment.
    struct QuickState {
        enum Kind { idle, running, done };
        Kind kind = idle;
        QDateTime finishedAt; // set for `done` only

        static QuickState doneAt(const QDateTime& when) { return {done, when}; }
        friend bool operator==(const QuickState&, const QuickState&) = default;
    };

    explicit ToolStatus(QuickCheckSources sources = {}, QObject* parent = nullptr);

    const QHash<Tool, ToolBadge>& badges() const { return m_badges; }
    std::optional<ToolBadge> badge(Tool tool) const;
    // Notifies when the map differs from the current one.
    void setBadges(const QHash<Tool, ToolBadge>& badges);
    // The tool's badge becomes this one (notifies every time).
    void setBadge(Tool tool, const ToolBadge& badge);
    // A badge replaces the tool's entry; none leaves the entry as it is.
    void post(Tool tool, const std::optional<ToolBadge>& badge);

    const QuickState& quick() const { return m_quick; }
    void setQuick(const QuickState& state);

    // Runs the six read-only checks together and posts their badges in the
    // order Security Posture, Mac Health, Network Check, FileVault,
    // Enrollment, Platform SSO; ends `done`. Returns at once while a run is
    // under way. A command that could not be started posts nothing.
    QCoro::Task<void> runQuickChecks();

signals:
    // The badges or the quick checks' state.
    void changed();

private:
    QuickCheckSources m_sources;
    QHash<Tool, ToolBadge> m_badges;
    QuickState m_quick;
};
