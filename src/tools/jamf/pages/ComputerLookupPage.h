#pragma once

#include "tools/jamf/ComputerHit.h"

#include "toolkit/ToolPage.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

class ComputerLookup;
class ComputerSecretsCard;
class LookButton;
class QLineEdit;
class QVBoxLayout;
class ToneLabel;

// The Computer Lookup tool: search the active Jamf Pro server's inventory by name
// or serial number, list the hits, and show the one clicked with its passwords
// and keys, groups and profiles, and the Blank Push, Redeploy Framework and
// Open in Jamf Pro actions.
class ComputerLookupPage : public ToolPage {
    Q_OBJECT
public:
    explicit ComputerLookupPage(const ToolContext& context, QWidget* parent = nullptr);
    ~ComputerLookupPage() override;

    ComputerLookup& lookup() const { return *m_lookup; }
    // The secrets card of the computer shown, or null.
    ComputerSecretsCard* secretsCard() const { return m_secrets; }

    void search();

private:
    // What the hits and the detail show, so a change elsewhere leaves them alone.
    struct ShownHits {
        QList<ComputerHit> hits;
        int total = 0;
        std::optional<ComputerHit> selected;
        friend bool operator==(const ShownHits&, const ShownHits&) = default;
    };
    struct ShownDetail {
        std::optional<ComputerHit> selected;
        QJsonObject detail;
        friend bool operator==(const ShownDetail&, const ShownDetail&) = default;
    };

    void syncServer();
    void sync();
    void syncStatus();
    void rebuildHits();
    void rebuildDetail();

    std::shared_ptr<ComputerLookup> m_lookup;
    QWidget* m_noServer;
    QWidget* m_searchForm;
    QLineEdit* m_term;
    LookButton* m_search;
    ToneLabel* m_message;
    QWidget* m_hitsHost;
    QVBoxLayout* m_hitRows;
    QWidget* m_detail;
    QVBoxLayout* m_detailLayout;
    ComputerSecretsCard* m_secrets = nullptr;
    std::optional<ShownHits> m_shownHits;
    std::optional<ShownDetail> m_shownDetail;
};
