#pragma once

#include "exec/CommandRunner.h"
#include "model/ConfigDict.h"
#include "tools/diagnostics/InstalledProfile.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <optional>

// The state behind the Profile viewer page: the profiles of the last good load, their
// items as read, the selected one, the search and the feedback line. Loads read either
// the user's own profiles or, as root, every profile of this Mac.
class ProfileViewer : public QObject {
    Q_OBJECT
public:
    explicit ProfileViewer(CommandRunner& runner, QObject* parent = nullptr);

    const QList<InstalledProfile>& profiles() const { return m_profiles; }
    // The items of a profile as read (never masked); empty when the map has none.
    QList<ConfigDict> items(const InstalledProfile& profile) const;
    const std::optional<InstalledProfile>& selected() const { return m_selected; }
    void setSelected(const std::optional<InstalledProfile>& profile);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    bool busy() const { return m_busy; }
    const std::optional<QString>& note() const { return m_note; }

    // The profiles that pass the search, in order.
    QList<InstalledProfile> shown() const;
    static bool matches(const InstalledProfile& profile, const QString& search);
    // "<n> profile" or "<n> profiles".
    static QString countText(qsizetype n);
    // The Desktop name of a profile's payloads: its identifier, or "profile", as one name.
    static QString payloadsFileName(const InstalledProfile& profile);

    QCoro::Task<void> load(bool admin);
    QCoro::Task<void> loadAll() { return load(true); }
    QCoro::Task<void> loadMine() { return load(false); }

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the profiles, the selection, the search, the busy flag or the note changed.
    void changed();
    // After a readable load of every profile: the count for the tool's badge.
    void allLoaded(int count);

private:
    void setBusy(bool value);
    void setNote(const std::optional<QString>& note);

    QList<InstalledProfile> m_profiles;
    QHash<QString, QList<ConfigDict>> m_raw;
    std::optional<InstalledProfile> m_selected;
    QString m_search;
    bool m_busy = false;
    std::optional<QString> m_note;
    CommandRunner& m_runner;
};
