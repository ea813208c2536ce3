#pragma once

#include "toolkit/ToolPage.h"
#include "tools/diagnostics/ProfileViewer.h"

#include <memory>

class Card;
class LookButton;
class OutputBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The Profile viewer tool: loads the user's own profiles or, as root, every profile
// of this Mac, lists and filters them, and shows the selected one's scope and its
// payloads as XML with secrets masked. The state is ProfileViewer; its allLoaded
// signal carries the tool's badge count and outlives the page.
class ProfileViewerPage : public ToolPage {
    Q_OBJECT
public:
    explicit ProfileViewerPage(const ToolContext& context, QWidget* parent = nullptr);
    ~ProfileViewerPage() override;

    ProfileViewer& viewer() const { return *m_viewer; }

private:
    void sync();
    void syncList();
    void syncDetail();
    void start(bool admin);

    std::shared_ptr<ProfileViewer> m_viewer;
    LookButton* m_loadAll;
    LookButton* m_loadMine;
    QLineEdit* m_search;
    QLabel* m_note;
    Card* m_listCard;
    QVBoxLayout* m_rows;
    Card* m_detail;
    QLabel* m_scope;
    QLabel* m_organization;
    QLabel* m_installed;
    QLabel* m_uuid;
    OutputBox* m_payloads;
    // What the list and the detail were last built from.
    bool m_listBuilt = false;
    QList<InstalledProfile> m_listShown;
    std::optional<InstalledProfile> m_listSelected;
    bool m_detailBuilt = false;
    std::optional<InstalledProfile> m_detailShown;
};
