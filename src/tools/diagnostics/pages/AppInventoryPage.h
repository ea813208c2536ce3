#pragma once

#include "toolkit/ToolPage.h"
#include "tools/diagnostics/AppInventoryScan.h"

#include <memory>
#include <optional>

class LookButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
class SegmentedPicker;
class Card;

// The App inventory tool: scans this Mac's applications, narrows them with five
// filters and a search, lists one row per app and saves what is shown as a CSV file
// on the Desktop. The scan and its results are AppInventoryScan; its finished signal
// carries the numbers of the tool's badge, and goes on after the page has closed.
class AppInventoryPage : public ToolPage {
    Q_OBJECT
public:
    enum class Filter { all, intel, rejected, noTeam, elsewhere };

    explicit AppInventoryPage(const ToolContext& context, QWidget* parent = nullptr);
    ~AppInventoryPage() override;

    AppInventoryScan& scanner() const { return *m_scan; }
    // Tests only: the home folder the location rules use.
    void setHomeForTesting(const QString& home);

    static QString title(Filter filter);
    // The filter of a segment title as written; none for any other text.
    static std::optional<Filter> filterNamed(const QString& title);
    static bool passes(const InventoryApp& app, Filter filter, const QString& home);
    static bool matches(const InventoryApp& app, const QString& search);

    QList<InventoryApp> shown() const;
    int count(Filter filter) const;
    void save();

private:
    void startScan();
    void syncScan();
    void syncList();
    QString home() const;

    std::shared_ptr<AppInventoryScan> m_scan;
    std::optional<QString> m_home;
    Filter m_filter = Filter::all;
    QString m_search;
    LookButton* m_scanButton;
    QProgressBar* m_progress;
    LookButton* m_save;
    QLabel* m_status;
    QLabel* m_result = nullptr;
    bool m_scanned = false;
    // The apps the list was built from.
    QList<InventoryApp> m_listedApps;
    QWidget* m_filterBar;
    SegmentedPicker* m_picker;
    QLineEdit* m_searchField;
    Card* m_listCard;
    QVBoxLayout* m_rows;
};
