/*
 * Presents the result of checking all profiles as chips with counts and one row per result.
 * Buttons and chips only call the shared state; its changed signal leads to sync(), which updates
 * the controls and calls rebuildChips() and rebuildRows(). Both first build a text key of what
 * they would show and return if it equals the last one, so the many signals of a running check do
 * not recreate unchanged widgets.
 */
#include "tools/blueprint/pages/ReadinessCard.h"

#include "look/Divider.h"
#include "look/GlassButton.h"
#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/PageTask.h"
#include "tools/blueprint/pages/BlueprintKit.h"
#include "tools/blueprint/pages/FilterChip.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

using Verdict = CompatibilityResult::Verdict;

namespace {

// Plain text keeps the reasons in a result from being interpreted as markup.
ToneLabel* helpLabel(const QString& text) {
    auto* label = new ToneLabel(text, Tokens::help(), ToneLabel::secondary());
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Two verdicts share the warning colour, so the badge's text has to tell them apart. The switch
// has no default, which lets the compiler warn about an unhandled enumerator; the last return
// covers values outside the enum.
QColor ReadinessCard::tint(Verdict verdict) {
    switch (verdict) {
    case Verdict::ready:
        return Tokens::success();
    case Verdict::readyNative:
        return Tokens::info();
    case Verdict::partial:
    case Verdict::needsFix:
        return Tokens::warning();
    case Verdict::cannotMove:
        return Tokens::error();
    case Verdict::failed:
        return Tokens::systemGray();
    }
    return Tokens::systemGray();
}

// Leaves out cannotMove and failed. A verdict added later gets no button until it is listed here.
bool ReadinessCard::offersConvert(Verdict verdict) {
    return verdict == Verdict::ready || verdict == Verdict::readyNative || verdict == Verdict::partial ||
           verdict == Verdict::needsFix;
}

// The report's size serves as the progress count: 12 results with a total of 40 read "Checking 12
// of 40…". Once checking ends, an empty report brings back the initial label.
QString ReadinessCard::checkLabel(const ProfileToBlueprintState& state) {
    if (state.checking())
        return QStringLiteral("Checking ") + QString::number(state.report().size()) + QStringLiteral(" of ") +
               QString::number(state.checkTotal()) + QStringLiteral("…");
    return state.report().isEmpty() ? QStringLiteral("Check All Profiles") : QStringLiteral("Check Again");
}

ReadinessCard::ReadinessCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(helpLabel(
        QStringLiteral("Asks Jamf about every macOS configuration profile: could it become a blueprint "
                       "as-is? Each check creates a blueprint that is never deployed and deletes it "
                       "straight away, so nothing reaches a Mac.")));

    auto* controls = new QHBoxLayout;
    m_check = glassButton(
        QString(),
        QStringLiteral("Runs the check on every profile in Jamf Pro, four at a time. Takes a few seconds "
                       "per profile."),
        LookButton::Style::prominent);
    m_check->setObjectName(QStringLiteral("blueprint.checkAll"));
    connect(m_check, &QAbstractButton::clicked, this,
            [this] { PageTask::keep(m_state, m_state->checkAll()); });
    controls->addWidget(m_check);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("blueprint.checkProgress"));
    m_progress->setFixedWidth(160);
    m_progress->setTextVisible(false);
    controls->addWidget(m_progress);
    controls->addStretch(1);
    m_save = glassButton(
        QStringLiteral("Save CSV to Desktop"),
        QStringLiteral(
            "Saves the rows shown (after the filter) as a spreadsheet, for planning the migration."));
    m_save->setObjectName(QStringLiteral("blueprint.saveCSV"));
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_state->saveReport(); });
    controls->addWidget(m_save);
    column->addLayout(controls);

    m_message = helpLabel(QString());
    m_message->setObjectName(QStringLiteral("blueprint.reportStatus"));
    column->addWidget(m_message);

    m_chips = new QHBoxLayout;
    m_chips->setSpacing(6);
    column->addLayout(m_chips);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    column->addLayout(m_rows);

    connect(m_state.get(), &ProfileToBlueprintState::changed, this, &ReadinessCard::sync);
    sync();
}

void ReadinessCard::sync() {
    const ProfileToBlueprintState& s = *m_state;
    m_check->setText(checkLabel(s));
    m_check->setEnabled(!s.checking() && s.configured());
    m_progress->setVisible(s.checking());
    // A range of 0 to 0 would turn the bar into a busy indicator, hence the upper bound of at
    // least 1. The range must be set before the value, because QProgressBar ignores values outside
    // its current range.
    m_progress->setRange(0, std::max(s.checkTotal(), 1));
    m_progress->setValue(std::min(int(s.report().size()), std::max(s.checkTotal(), 1)));
    // Hidden during a check, so a partly filled report cannot be saved from here.
    m_save->setVisible(!s.report().isEmpty() && !s.checking());
    m_message->setVisible(s.reportStatus().has_value());
    m_message->setText(s.reportStatus().value_or(QString()));
    rebuildChips();
    rebuildRows();
}

void ReadinessCard::rebuildChips() {
    const ProfileToBlueprintState& s = *m_state;
    QList<std::pair<std::optional<Verdict>, QString>> chips;
    if (!s.report().isEmpty()) {
        // The chip without a verdict stands for no filter: an empty optional equals an empty
        // reportFilter(), which marks this chip as selected.
        chips.append({std::nullopt, QStringLiteral("All ") + QString::number(s.report().size())});
        for (const Verdict v : CompatibilityResult::allVerdicts()) {
            // Counts come from the whole report, not the filtered rows, so choosing a filter
            // leaves the numbers alone. Five results with two verdicts, three and two times, give
            // chips with 5, 3 and 2; verdicts that do not occur get none.
            const auto count = std::count_if(s.report().cbegin(), s.report().cend(),
                                             [v](const CompatibilityResult& r) { return r.verdict == v; });
            if (count > 0)
                chips.append(
                    {v, CompatibilityResult::rawValue(v) + QLatin1Char(' ') + QString::number(count)});
        }
    }
    QString key;
    // The asterisk marks the selected chip, so a new filter changes the key even when all labels
    // stay the same. Without a report the key is empty, which equals the initial m_chipsShown and
    // leaves the row untouched.
    for (const auto& [verdict, label] : chips)
        key += label + (verdict == s.reportFilter() ? QStringLiteral("*|") : QStringLiteral("|"));
    if (key == m_chipsShown)
        return;
    m_chipsShown = key;
    LayoutItems::clear(m_chips);
    for (const auto& [verdict, label] : chips) {
        auto* chip = new FilterChip(label, verdict == s.reportFilter());
        // The label includes the count, so the object name changes with it: "blueprint.chip.All 5"
        // becomes "blueprint.chip.All 6".
        chip->setObjectName(QStringLiteral("blueprint.chip.") + label);
        chip->setToolTip(QStringLiteral("Show only these rows."));
        const std::optional<Verdict> filter = verdict;
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { m_state->setReportFilter(filter); });
        m_chips->addWidget(chip);
    }
    if (!chips.isEmpty())
        m_chips->addStretch(1);
}

void ReadinessCard::rebuildRows() {
    const QList<CompatibilityResult> shown = m_state->shownReport();
    QString key;
    // Covers each field that resultRow() uses. If a row is to show another one, it must be added
    // here too, or a change in it would leave the old row standing.
    for (const CompatibilityResult& r : shown)
        key += r.id + QLatin1Char('\x1f') + r.name + QLatin1Char('\x1f') +
               CompatibilityResult::rawValue(r.verdict) + QLatin1Char('\x1f') +
               r.why.join(QLatin1Char('\n')) + QLatin1Char('\x1e');
    if (key == m_rowsShown)
        return;
    m_rowsShown = key;
    LayoutItems::clear(m_rows);
    for (const CompatibilityResult& r : shown) {
        m_rows->addWidget(resultRow(r));
        m_rows->addWidget(new Divider);
    }
}

// The row is returned without a parent; it gets one when rebuildRows() adds it to the layout.
QWidget* ReadinessCard::resultRow(const CompatibilityResult& result) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("blueprint.reportRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);

    auto* badgeFrame = new QWidget;
    // The fixed width makes the names start at the same x in all rows, however long the badge's
    // text is.
    badgeFrame->setFixedWidth(150);
    auto* badgeLine = new QHBoxLayout(badgeFrame);
    badgeLine->setContentsMargins(0, 0, 0, 0);
    badgeLine->addWidget(new KindBadge(CompatibilityResult::rawValue(result.verdict), tint(result.verdict)));
    badgeLine->addStretch(1);
    line->addWidget(badgeFrame, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new ToneLabel(result.name, Tokens::rowTitle(), ToneLabel::primary());
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    text->addWidget(name);
    for (const QString& why : result.why)
        text->addWidget(helpLabel(why));
    line->addLayout(text, 1);

    if (offersConvert(result.verdict)) {
        auto* convert = glassButton(QStringLiteral("Convert…"),
                                    QStringLiteral("Loads this profile into the converter below."),
                                    LookButton::Style::bordered, LookButton::Size::small);
        convert->setObjectName(QStringLiteral("blueprint.convert"));
        // Copied because `result` refers to an element of the list in rebuildRows(), which is gone
        // by the time of a click.
        const QString id = result.id;
        // Opens by id just as a click in the source card's list does, so the cards below follow
        // through the shared state.
        connect(convert, &QAbstractButton::clicked, this,
                [this, id] { PageTask::keep(m_state, m_state->open(id)); });
        line->addWidget(convert, 0, Qt::AlignTop);
    }
    return row;
}
