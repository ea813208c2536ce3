/*
 * Lets the user scan for installed apps, narrow the result by filter and search text, and save
 * what is shown as CSV. The scan object holds the apps and signals each change; the page holds
 * only the filter, the search text and a copy of the list it last drew. Scan signals go to
 * syncScan() for the button, progress and result line, and on to syncList() when the apps
 * themselves differ. The rows and the CSV both come from shown(), so they follow the same filter
 * and search.
 */
#include "tools/diagnostics/pages/AppInventoryPage.h"

#include "tools/diagnostics/pages/AppRow.h"

#include "exec/Exporter.h"
#include "look/Card.h"
#include "look/Divider.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/SegmentedPicker.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/PageTask.h"
#include "tools/diagnostics/AppInventory.h"

#include <QAbstractButton>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The order here is the order of the segments, and the picker's index is used directly as an index
// into this array. A new filter needs an entry here besides its cases in title() and passes().
constexpr AppInventoryPage::Filter allFilters[] = {
    AppInventoryPage::Filter::all, AppInventoryPage::Filter::intel, AppInventoryPage::Filter::rejected,
    AppInventoryPage::Filter::noTeam, AppInventoryPage::Filter::elsewhere};

} // namespace

// The titles also serve as keys for filterNamed(), so no two may be the same.
QString AppInventoryPage::title(Filter filter) {
    switch (filter) {
    case Filter::all:
        return QStringLiteral("All");
    case Filter::intel:
        return QStringLiteral("Intel only");
    case Filter::rejected:
        return QStringLiteral("Not accepted");
    case Filter::noTeam:
        return QStringLiteral("No Team ID");
    case Filter::elsewhere:
        return QStringLiteral("Outside Applications");
    }
    return {};
}

// Needs the exact title without the count shown on the segment: "Intel only" is found, "Intel only
// (3)" is not.
std::optional<AppInventoryPage::Filter> AppInventoryPage::filterNamed(const QString& text) {
    for (Filter f : allFilters)
        if (title(f) == text)
            return f;
    return std::nullopt;
}

// The home folder matters only to the last filter, which needs it to judge where an app lies.
bool AppInventoryPage::passes(const InventoryApp& app, Filter filter, const QString& home) {
    switch (filter) {
    case Filter::all:
        return true;
    case Filter::intel:
        return AppRow::isIntelOnly(app);
    case Filter::rejected:
        return !app.accepted;
    case Filter::noTeam:
        return app.teamID.isEmpty();
    case Filter::elsewhere:
        return AppInventory::isOutsideApplications(app.path, home);
    }
    return false;
}

// One hit in name, bundle ID or path is enough. The text is taken as typed, so a space at its end
// has to match too.
bool AppInventoryPage::matches(const InventoryApp& app, const QString& search) {
    if (search.isEmpty())
        return true;
    return app.name.contains(search, Qt::CaseInsensitive) ||
           app.bundleID.contains(search, Qt::CaseInsensitive) ||
           app.path.contains(search, Qt::CaseInsensitive);
}

// Builds the page from top to bottom and connects the scan last, because syncScan() and syncList()
// use nearly all the widgets made before.
AppInventoryPage::AppInventoryPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_scan(std::make_shared<AppInventoryScan>(context.runner())) {
    auto* top = new Card;
    auto* controls = new QHBoxLayout;
    m_scanButton = new LookButton(QStringLiteral("Scan Apps"), LookButton::Style::prominent);
    m_scanButton->setObjectName(QStringLiteral("inventory.scan"));
    m_scanButton->setToolTip(
        QStringLiteral("Checks every app in /Applications, the built-in apps in /System/Applications, "
                       "~/Applications, and any app "
                       "Spotlight finds elsewhere in your home folder. Read-only, takes about a minute."));
    connect(m_scanButton, &QPushButton::clicked, this, [this] { startScan(); });
    controls->addWidget(m_scanButton);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("inventory.progress"));
    m_progress->setFixedWidth(160);
    m_progress->setTextVisible(false);
    controls->addWidget(m_progress);
    controls->addStretch(1);
    m_save = new LookButton(QStringLiteral("Save CSV to Desktop"), LookButton::Style::bordered);
    m_save->setObjectName(QStringLiteral("inventory.saveCSV"));
    m_save->setToolTip(
        QStringLiteral("Saves the apps currently shown (after filters) as a spreadsheet on the Desktop."));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    controls->addWidget(m_save);
    top->addContent(controls);
    auto* caption = new ToneLabel(
        QStringLiteral(
            "Scans /Applications, the built-in apps in /System/Applications, ~/Applications, and apps "
            "sitting anywhere else in your home folder (Desktop, Downloads and so on). Gatekeeper's "
            "verdict comes from spctl, the same check macOS runs at first launch."),
        Tokens::help(), ToneLabel::secondary());
    caption->setWordWrap(true);
    top->addContent(caption);
    // What the last scan found, or that one runs: a scan that ends at once or finds
    // nothing would otherwise leave the page as it was.
    m_result = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_result->setObjectName(QStringLiteral("inventory.result"));
    m_result->setWordWrap(true);
    m_result->setVisible(false);
    top->addContent(m_result);
    m_status = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_status->setObjectName(QStringLiteral("inventory.status"));
    m_status->setVisible(false);
    top->addContent(m_status);
    addContent(top);

    m_filterBar = new QWidget;
    auto* bar = new QHBoxLayout(m_filterBar);
    bar->setContentsMargins(0, 0, 0, 0);
    QStringList titles;
    for (Filter f : allFilters)
        titles << title(f);
    m_picker = new SegmentedPicker(titles, SegmentedPicker::Surface::card);
    m_picker->setObjectName(QStringLiteral("inventory.filter"));
    m_picker->setCurrent(0);
    // The titles were added in the order of allFilters, so the index needs no translation.
    connect(m_picker, &SegmentedPicker::chosen, this, [this](int index) {
        m_filter = allFilters[index];
        syncList();
    });
    bar->addWidget(m_picker);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("inventory.search"));
    m_searchField->setPlaceholderText(QStringLiteral("Search name, bundle ID or path"));
    m_searchField->setMinimumWidth(200);
    m_searchField->setMaximumWidth(280);
    // Each edit of the text rebuilds the rows from the apps already found; no new scan is started.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        syncList();
    });
    bar->addWidget(m_searchField);
    bar->addStretch(1);
    addContent(m_filterBar);

    m_listCard = new Card;
    m_listCard->setObjectName(QStringLiteral("inventory.list"));
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_listCard->addContent(rowsHost);
    addContent(m_listCard);
    contentLayout()->addStretch(1);

    // The page is the receiver of this connection, so the signal no longer reaches it once it is
    // destroyed, even if a running scan keeps the shared object alive.
    connect(m_scan.get(), &AppInventoryScan::changed, this, [this] {
        syncScan();
        // Progress leaves the list alone; only a new list rebuilds its rows.
        if (m_scan->apps() != m_listedApps)
            syncList();
    });
    // No signal has come yet, so both are called once by hand to hide the progress bar, the result
    // line and the empty list.
    syncScan();
    syncList();
}

AppInventoryPage::~AppInventoryPage() = default;

void AppInventoryPage::setHomeForTesting(const QString& home) {
    m_home = home;
    syncList();
}

QString AppInventoryPage::home() const {
    return m_home.value_or(AppInventory::homePath());
}

void AppInventoryPage::startScan() {
    // One scan at a time, since a second would report through the same object. The button is
    // disabled during a scan, but only after the scan's signal has reached syncScan().
    if (m_scan->scanning())
        return;
    PageTask::run(m_scan, &AppInventoryScan::scan);
}

// An app must pass both the filter and the search. The order of the scan is kept.
QList<InventoryApp> AppInventoryPage::shown() const {
    QList<InventoryApp> result;
    for (const InventoryApp& app : m_scan->apps())
        if (passes(app, m_filter, home()) && matches(app, m_search))
            result.append(app);
    return result;
}

// The search text is left out on purpose of the count: with 3 Intel-only apps the segment reads
// "Intel only (3)" whatever is typed in the search field.
int AppInventoryPage::count(Filter filter) const {
    const QList<InventoryApp>& apps = m_scan->apps();
    return int(std::count_if(apps.begin(), apps.end(),
                             [&](const InventoryApp& app) { return passes(app, filter, home()); }));
}

void AppInventoryPage::save() {
    // The name holds only the date, so a second save on the same day asks for the same file name.
    const QString name = QStringLiteral("AppInventory-") +
                         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
    const Exporter::Saved saved = Exporter::saveToDesktop(name, AppInventory::csv(shown(), home()));
    m_status->setText(saved ? saved.savedText() : saved.failureText(QStringLiteral("Couldn't write to")));
    m_status->setVisible(true);
}

void AppInventoryPage::syncScan() {
    const bool scanning = m_scan->scanning();
    m_scanButton->setText(
        scanning ? QStringLiteral("Scanning %1 of %2…").arg(m_scan->done()).arg(m_scan->totalCount())
                 : QStringLiteral("Scan Apps"));
    m_scanButton->setEnabled(!scanning);
    m_progress->setVisible(scanning);
    // A range from 0 to 0 would turn the bar into Qt's moving busy display, so while the total is
    // still 0 the range is 0 to 1 and the bar is empty.
    m_progress->setRange(0, std::max(m_scan->totalCount(), 1));
    // QProgressBar ignores a value outside its range, so one above the maximum is brought down to
    // it.
    m_progress->setValue(std::min(m_scan->done(), m_progress->maximum()));
    // Depends on all apps found, not on those shown, so the button stays enabled when the filter
    // or search hides every row.
    m_save->setEnabled(!m_scan->apps().isEmpty());
    // Stays true after the first scan has been seen, so the result line is hidden until then and
    // visible from there on.
    m_scanned = m_scanned || scanning;
    const qsizetype found = m_scan->apps().size();
    // The failure is tested before the count, so a scan that broke off is not reported as having
    // simply found no apps, or only a few.
    m_result->setText(scanning            ? QStringLiteral("Looking for apps…")
                      : m_scan->failure() ? QStringLiteral("The scan stopped: ") + *m_scan->failure()
                      : found == 0 ? QStringLiteral("No apps found in /Applications or ~/Applications.")
                      : found == 1 ? QStringLiteral("Found 1 app.")
                                   : QStringLiteral("Found %1 apps.").arg(found));
    m_result->setVisible(m_scanned);
}

void AppInventoryPage::syncList() {
    // Remembers the list the rows are built from; the handler for scan signals compares against it
    // to tell mere progress from new apps.
    m_listedApps = m_scan->apps();
    const bool any = !m_scan->apps().isEmpty();
    m_filterBar->setVisible(any);
    m_listCard->setVisible(any);
    // The counts depend on the apps and the home folder, so the titles are written anew with each
    // rebuild.
    for (int i = 0; i < int(std::size(allFilters)); ++i)
        m_picker->segment(i)->setText(title(allFilters[i]) +
                                      QStringLiteral(" (%1)").arg(count(allFilters[i])));
    // The new counts can change the width of the segments, so the picker is sized again.
    m_picker->adjustSize();
    // Done before the early return, so a list that has become empty does not keep its old rows in
    // the hidden card.
    LayoutItems::destroy(m_rows);
    if (!any)
        return;
    const QString homePath = home();
    // When the filter or search matches nothing, the card stays visible without rows, because its
    // visibility follows the whole list.
    for (const InventoryApp& app : shown()) {
        m_rows->addWidget(new AppRow(app, homePath));
        auto* divider = new Divider;
        m_rows->addWidget(divider);
    }
}
