#pragma once

#include "ItemSection.h"

#include "catalog_io/InstallomatorLabel.h"
#include "model/ActionKind.h"

class FieldChrome;
class QVBoxLayout;

// The body of the "Actions" section: the enrollment actions as reorderable
// rows (ItemSection, "actions"), blank actions by kind, Installomator labels
// by search ("actions.search") and the built-in action library. An icon
// dropped on an action goes to it where it is now, found by its contents.
class ActionsSection : public ItemSection {
    Q_OBJECT
public:
    ActionsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                   QWidget* parent = nullptr);

    void append(const ConfigDict& action);
    void duplicateAction(int index);

    static QString subtitle(const ConfigDict& action, ActionKind kind);
    static QString rowTitle(const ConfigDict& action, ActionKind kind);
    static ConfigDict withAppInstallersIcon(const ConfigDict& action, const InstallomatorLabel& label,
                                            const std::optional<QList<AppInstallerTitle>>& titles);

protected:
    ItemRow::Data look(const ConfigDict& item) const override;
    void duplicate(int index) override { duplicateAction(index); }
    int relocate(const QList<ConfigDict>& before, int index, const QList<ConfigDict>& now) const override;

private:
    QWidget* newActionBlock();
    QWidget* searchBlock();
    QWidget* libraryBlock();
    void updateResults();

    FieldChrome* m_search = nullptr;
    QWidget* m_results = nullptr;
    QVBoxLayout* m_resultsLayout = nullptr;
    bool m_askedForTitles = false;
};
