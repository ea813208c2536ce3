/*
 * Offers two ways to choose a profile and shows the one that matches source() in the shared state.
 * User actions go straight to that state: picking a segment, typing a search, clicking a row or
 * bringing a file. The state's changed signal then runs sync(), which writes the state back into
 * the widgets and lets rebuildRows() replace the list if its content differs. The widgets thus
 * hold no choice of their own.
 */
#include "tools/blueprint/pages/ProfileSourceCard.h"

#include "look/GlassButton.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/SegmentedPicker.h"
#include "look/Tokens.h"
#include "toolkit/FilePanels.h"
#include "toolkit/PageTask.h"
#include "tools/blueprint/pages/BlueprintKit.h"
#include "tools/blueprint/pages/ProfileDropZone.h"
#include "tools/blueprint/pages/ProfileListRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using Source = ProfileToBlueprintState::Source;

// The card shares ownership of the state but keeps only a reference to `panels`, which must
// outlive it.
ProfileSourceCard::ProfileSourceCard(std::shared_ptr<ProfileToBlueprintState> state, FilePanels& panels,
                                     QWidget* parent)
    : QWidget(parent), m_state(std::move(state)), m_panels(panels) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    QStringList titles;
    for (const Source s : ProfileToBlueprintState::allSources())
        titles << ProfileToBlueprintState::rawValue(s);
    m_source = new SegmentedPicker(titles);
    m_source->setObjectName(QStringLiteral("blueprint.source"));
    // On the card surface rather than the toolbar's dark gradient.
    m_source->setStyleSheet(QStringLiteral("SegmentedPicker { background: %1; border-radius: 6px; }"
                                           "QToolButton { color: palette(window-text); border: none; "
                                           "border-radius: 5px; padding: 3px 10px; }"
                                           "QToolButton:checked { background: palette(base); }")
                                .arg(Tokens::css(Tokens::neutralWell())));
    m_source->setToolTip(
        QStringLiteral("Convert a profile that's already in Jamf Pro, or a .mobileconfig file on this Mac."));
    // The index works in both directions because the titles were added in allSources() order;
    // sync() uses the same order to find the segment.
    connect(m_source, &SegmentedPicker::chosen, this,
            [this](int index) { m_state->setSource(ProfileToBlueprintState::allSources().value(index)); });
    column->addWidget(m_source, 0, Qt::AlignLeft);

    m_jamf = new QWidget;
    auto* jamf = new QVBoxLayout(m_jamf);
    jamf->setContentsMargins(0, 0, 0, 0);
    jamf->setSpacing(10);
    auto* controls = new QHBoxLayout;
    m_load = glassButton(
        QString(),
        QStringLiteral("Lists the macOS configuration profiles in Jamf Pro through the Platform API."),
        LookButton::Style::prominent);
    m_load->setObjectName(QStringLiteral("blueprint.loadProfiles"));
    connect(m_load, &QAbstractButton::clicked, this,
            [this] { PageTask::keep(m_state, m_state->loadList()); });
    controls->addWidget(m_load);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("blueprint.search"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setToolTip(QStringLiteral("Filter the list by profile name."));
    m_search->setMaximumWidth(260);
    // textEdited fires for the user's typing but not for setText(), so the write in sync() does
    // not come back here as a new search.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setSearch(text); });
    controls->addWidget(m_search, 1);
    controls->addStretch(0);
    jamf->addLayout(controls);

    m_scroll = plainScrollArea(nullptr);
    m_scroll->setObjectName(QStringLiteral("blueprint.profileList"));
    m_scroll->setToolTip(QStringLiteral("Click a profile to see what will convert."));
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMaximumHeight(220);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // Stays the last item for as long as the card lives: it pushes the rows to the top, and
    // rebuildRows() counts on it when it empties the layout down to one item and inserts in front.
    m_rows->addStretch(1);
    m_scroll->setWidget(rowsHost);
    m_scroll->viewport()->setAutoFillBackground(false);
    jamf->addWidget(m_scroll);
    column->addWidget(m_jamf);

    m_drop = new ProfileDropZone;
    connect(m_drop, &ProfileDropZone::dropped, this, [this](const QUrl& url) {
        m_state->openFile(url.isLocalFile() ? url.toLocalFile() : url.toString());
    });
    connect(m_drop, &ProfileDropZone::chooseRequested, this, &ProfileSourceCard::chooseFile);
    column->addWidget(m_drop);

    connect(m_state.get(), &ProfileToBlueprintState::changed, this, &ProfileSourceCard::sync);
    // The first pass fills in what the constructor left open, such as the load button's text, so
    // it must come after all the widgets exist.
    sync();
}

void ProfileSourceCard::chooseFile() {
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Choose a configuration profile");
    const std::optional<QStringList> paths = m_panels.open(window(), request);
    // No answer or an empty one leaves the state as it was.
    if (paths && !paths->isEmpty())
        m_state->openFile(paths->first());
}

void ProfileSourceCard::sync() {
    const ProfileToBlueprintState& s = *m_state;
    {
        // Keeps the picker's signals from reaching setSource() while the state itself is being
        // shown.
        const QSignalBlocker blocker(m_source);
        m_source->setCurrent(int(ProfileToBlueprintState::allSources().indexOf(s.source())));
    }
    const bool jamf = s.source() == Source::jamf;
    m_jamf->setVisible(jamf);
    m_drop->setVisible(!jamf);
    // A reload with entries already listed keeps the normal label; the button is merely disabled
    // while busy.
    m_load->setText(s.busy() && s.list().isEmpty() ? QStringLiteral("Loading…")
                                                   : QStringLiteral("Load Jamf Pro Profiles"));
    m_load->setEnabled(!s.busy() && s.configured());
    // Writing only a differing text matters while the user types: setText() would move the cursor
    // to the end after each letter typed in the middle.
    if (m_search->text() != s.search())
        m_search->setText(s.search());
    // Depends on the whole list, not on the rows shown, so the area does not vanish when a search
    // matches nothing.
    m_scroll->setVisible(!s.list().isEmpty());
    rebuildRows();
}

void ProfileSourceCard::rebuildRows() {
    const QList<ProfileToBlueprintState::Entry> shown = m_state->shownList();
    const QString selected = m_state->profile() ? m_state->profile()->id : QString();
    // Describes what the rows show. With 7 selected and entries 7 "Wi-Fi" and 9 "VPN" it holds 7,
    // then 7 with Wi-Fi, then 9 with VPN, parted by control characters. It is never empty, so the
    // first call always gets past the comparison below.
    QString key = selected + QLatin1Char('\x1e');
    for (const auto& [id, name] : shown)
        key += id + QLatin1Char('\x1f') + name + QLatin1Char('\x1e');
    if (key == m_rowsShown)
        return;
    m_rowsShown = key;
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        // takeAt() gives up the layout item but leaves its widget alive, so the two are disposed
        // of separately.
        if (item->widget())
            LayoutItems::discard(item->widget());
        delete item;
    }
    int at = 0;
    for (const auto& [id, name] : shown) {
        // Without a profile `selected` is empty, and the first test keeps an entry with an empty
        // id from matching it.
        auto* row = new ProfileListRow(name, m_state->profile() && id == selected);
        // A named copy, since C++17 lambdas cannot capture a structured binding; it also outlives
        // `shown`.
        const QString profileID = id;
        connect(row, &QAbstractButton::clicked, this,
                [this, profileID] { PageTask::keep(m_state, m_state->open(profileID)); });
        m_rows->insertWidget(at++, row);
    }
    // As tall as its rows, up to 220 points; then it scrolls.
    m_rows->activate();
    // A content height of 130 stays 130, 500 becomes 220, and 0 becomes 24.
    m_scroll->setFixedHeight(std::clamp(m_scroll->widget()->sizeHint().height(), 24, 220));
}
