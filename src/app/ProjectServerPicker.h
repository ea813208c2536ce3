#pragma once

#include "PendingProjectOpen.h"

#include "services/JamfProConnection.h"

#include <QDialog>

#include <functional>
#include <optional>

class JamfProConnections;
class QPushButton;
class QVBoxLayout;

// The sheet "Which Jamf Pro server?": one row per saved connection, the
// suggested one preselected and marked "Last used". It only chooses: the
// answer is one call of onOpen (with the chosen id) or onCancel, and the
// caller closes the sheet with finish(). Escape and closing the window cancel.
class ProjectServerPicker : public QDialog {
    Q_OBJECT
public:
    ProjectServerPicker(const PendingProjectOpen& pending, JamfProConnections& store,
                        std::function<void(const QString& id)> onOpen, std::function<void()> onCancel,
                        QWidget* parent = nullptr);

    const std::optional<QString>& selection() const { return m_selection; }
    const PendingProjectOpen& pending() const { return m_pending; }
    // Closes the sheet; only the caller does this.
    void finish();

    static QString title(const JamfProConnection& connection);
    static QString subtitle(const JamfProConnection& connection);

    void reject() override;
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuildRows();
    void select(const QString& id);

    PendingProjectOpen m_pending;
    JamfProConnections& m_store;
    std::function<void(const QString&)> m_onOpen;
    std::function<void()> m_onCancel;
    std::optional<QString> m_selection;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_open = nullptr;
    bool m_finishing = false;
};
