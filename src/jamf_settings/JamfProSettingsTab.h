#pragma once

#include "jamf_settings/JamfProConnectionEditor.h"
#include "services/JamfProConnection.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class JamfProConnections;
class LookButton;
class QListWidget;
class QStackedWidget;
class QToolButton;
class ToneLabel;

// The "Jamf Pro" tab of the settings window (and of the tools window's
// connections page): the saved connections with the active one marked, the
// editor of the selected one, and how to create an API client in Jamf Pro.
class JamfProSettingsTab : public QWidget {
    Q_OBJECT
public:
    // The shared store; secrets are kept in its vault (the keychain).
    explicit JamfProSettingsTab(JamfProConnections& store, QWidget* parent = nullptr);

    const std::optional<QString>& selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QString>& id);
    std::optional<JamfProConnection> selected() const;
    const std::optional<JamfProConnection>& draft() const { return m_draft; }
    bool isConfirmingRemove() const { return m_confirmingRemove; }
    JamfProConnectionEditor* editor() const { return m_editor; }

    void addConnection();
    // Removes the record and its secret, or, when either part fails, neither, and says
    // which part failed under the list.
    QCoro::Task<> remove(JamfProConnection connection);
    // What the last removal that failed said; none once another record is chosen.
    const std::optional<QString>& removeProblem() const { return m_removeProblem; }

    // The row's second line: the normalised server's host, else the normalised
    // text, else "No server URL".
    static QString subtitle(const QString& serverURL);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* connectionList();
    QWidget* emptyEditor();
    QWidget* helpText();
    void rebuildRows();
    void refreshButtons();
    void showDetail();
    void setConfirmingRemove(bool confirming);
    void setRemoveProblem(const std::optional<QString>& problem);

    JamfProConnections& m_store;
    std::optional<QString> m_selectedID;
    // What "+" made and the editor has not saved yet: listed and edited here only,
    // never stored or made active until it is saved with a server address.
    std::optional<JamfProConnection> m_draft;
    bool m_confirmingRemove = false;
    std::optional<QString> m_removeProblem;
    // The record whose removal waits for a keychain that has not answered yet.
    std::optional<QString> m_lateRemoval;

    QListWidget* m_list = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    QWidget* m_confirmGap = nullptr;
    LookButton* m_removeConfirm = nullptr;
    LookButton* m_removeCancel = nullptr;
    ToneLabel* m_removeLine = nullptr;
    QStackedWidget* m_detail = nullptr;
    QWidget* m_empty = nullptr;
    QPointer<JamfProConnectionEditor> m_editor;
};
