#pragma once

#include "services/PlatformClient.h"
#include "tools/blueprint/ClassicProfileSource.h"
#include "tools/blueprint/CompatibilityChecker.h"
#include "tools/blueprint/ProfileConverter.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

class PlatformConnection;

// The state and the operations behind the Profile to Blueprint page, which its
// four cards share: the readiness check of every Jamf Pro profile, the profile
// picked (from Jamf Pro or a file), its conversion, the target groups and the
// blueprint run. Every server operation makes its own client from the one
// Platform connection; answers that arrive after the user moved on are dropped.
class ProfileToBlueprintState : public QObject {
    Q_OBJECT
public:
    enum class Source { jamf, file };
    enum class Action { createOnly, deploy, deployAndUnscope };
    using Entry = ClassicProfileXML::Entry;
    using Group = PlatformClient::DeviceGroup;
    using Verdict = CompatibilityResult::Verdict;

    static const QList<Source>& allSources();
    static QString rawValue(Source source);
    static const QList<Action>& allActions();
    static QString rawValue(Action action);
    static std::optional<Action> actionFrom(const QString& raw);
    static QString defaultJustification();
    // "BlueprintReadiness-yyyy-MM-dd.csv".
    static QString reportFileName(const QDate& day);

    explicit ProfileToBlueprintState(PlatformConnection& connection, QObject* parent = nullptr);

    PlatformConnection& connection() const { return m_connection; }
    // Whether the connection was complete when last asked (the keychain is asked
    // anew whenever the client or environment identifier changes).
    bool configured() const { return m_configured; }
    QCoro::Task<> refreshConfigured();

    Source source() const { return m_source; }
    void setSource(Source source);
    const QList<Entry>& list() const { return m_list; }
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    // The entries whose name holds the search text, ignoring case; all of them for an empty search.
    QList<Entry> shownList() const;

    const std::optional<SourceProfile>& profile() const { return m_profile; }
    // The conversion of the profile with the current privacy option; none without a profile.
    std::optional<ProfileConverter::Result> result() const;

    const QList<Group>& groups() const { return m_groups; }
    const QSet<QString>& chosen() const { return m_chosen; }
    void setChosen(const QString& groupID, bool on);
    // Whether the group's name is one of the profile's scope groups, by folded form.
    bool matchesScope(const Group& group) const;
    bool addPrivacy() const { return m_addPrivacy; }
    void setAddPrivacy(bool on);
    const QString& justification() const { return m_justification; }
    void setJustification(const QString& text);
    const QString& blueprintName() const { return m_blueprintName; }
    void setBlueprintName(const QString& name);
    Action action() const { return m_action; }
    void setAction(Action action);
    // Unscoping the old profile is offered only for a profile from Jamf Pro.
    QList<Action> offeredActions() const;

    // True while a list load, a profile read or a blueprint run is under way.
    bool busy() const { return m_busy > 0; }
    const std::optional<QString>& status() const { return m_status; }
    const std::optional<QString>& createdID() const { return m_createdID; }

    const QList<CompatibilityResult>& report() const { return m_report; }
    bool checking() const { return m_checking; }
    int checkTotal() const { return m_checkTotal; }
    const std::optional<Verdict>& reportFilter() const { return m_reportFilter; }
    void setReportFilter(const std::optional<Verdict>& verdict);
    const std::optional<QString>& reportStatus() const { return m_reportStatus; }
    // The results the filter lets through, by name ignoring case; equal names keep their arrival order.
    QList<CompatibilityResult> shownReport() const;

    QCoro::Task<> loadList();
    QCoro::Task<> open(QString profileID);
    void openFile(const QString& path);
    void select(const SourceProfile& profile);

    QCoro::Task<> checkAll();
    // Writes the rows shown as a CSV file on the Desktop.
    void saveReport();

    QCoro::Task<> loadGroups();
    QCoro::Task<> run();
    QCoro::Task<> deleteBlueprint(QString blueprintID);

    // For views made from state already known (the gallery): no request is made.
    void setList(const QList<Entry>& list);
    void setGroups(const QList<Group>& groups);
    void setReport(const QList<CompatibilityResult>& report, std::optional<QString> reportStatus);
    void setConfigured(bool configured);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // Any field changed; the cards redraw what depends on it.
    void changed();

private:
    void setStatus(std::optional<QString> text);
    void setBusy(bool on);

    PlatformConnection& m_connection;
    bool m_configured = false;
    quint64 m_configuredAsk = 0;

    Source m_source = Source::jamf;
    QList<Entry> m_list;
    QString m_search;
    std::optional<SourceProfile> m_profile;
    QList<Group> m_groups;
    QSet<QString> m_chosen;
    bool m_addPrivacy = true;
    QString m_justification;
    QString m_blueprintName;
    Action m_action = Action::createOnly;
    int m_busy = 0;
    std::optional<QString> m_status;
    std::optional<QString> m_createdID;

    QList<CompatibilityResult> m_report;
    bool m_checking = false;
    int m_checkTotal = 0;
    std::optional<Verdict> m_reportFilter;
    std::optional<QString> m_reportStatus;

    // Each profile read, and each file chosen, takes the next number: only the
    // latest one selects its profile.
    quint64 m_openGeneration = 0;
    // Each selection takes the next number: a run's results belong to the one it started from.
    quint64 m_selection = 0;
};
