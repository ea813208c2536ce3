#pragma once

#include "model/Domain.h"

#include <QObject>
#include <QString>

#include <optional>

// What one project window shows, as opposed to what the project holds: the
// open sidebar sections, the item being edited, the inspector's domain and the
// preflight sheet. Never saved, never shared between windows. Every setter
// notifies only when the value really changes.
class EditorState : public QObject {
    Q_OBJECT
public:
    explicit EditorState(QObject* parent = nullptr);

    // Section keys; the empty string means every section is closed.
    const QString& openSetupManagerSection() const { return m_openSetupManagerSection; }
    const QString& openChecklistSection() const { return m_openChecklistSection; }
    // Plain positions in the item lists at the time they were set: readers
    // check them against the current list length.
    std::optional<int> selectedAction() const { return m_selectedAction; }
    std::optional<int> selectedStep() const { return m_selectedStep; }
    // Read by the inspector on the Setup Checklist tab only.
    Domain xmlDomain() const { return m_xmlDomain; }
    bool showPreflight() const { return m_showPreflight; }

    void setOpenSetupManagerSection(const QString& key);
    void setOpenChecklistSection(const QString& key);
    void setSelectedAction(std::optional<int> index);
    void setSelectedStep(std::optional<int> index);
    void setXmlDomain(Domain domain);
    void setShowPreflight(bool show);

    // Both selections to none; sections, domain and sheet stay.
    void clearSelection();

signals:
    void openSetupManagerSectionChanged();
    void openChecklistSectionChanged();
    void selectedActionChanged();
    void selectedStepChanged();
    void xmlDomainChanged();
    void showPreflightChanged();

private:
    QString m_openSetupManagerSection = QStringLiteral("actions");
    QString m_openChecklistSection = QStringLiteral("steps");
    std::optional<int> m_selectedAction;
    std::optional<int> m_selectedStep;
    Domain m_xmlDomain = Domain::setupChecklist;
    bool m_showPreflight = false;
};
