/*
 * Shows the state of a ProfileViewer and sends button, search and row input back to it. Every
 * changed signal runs sync, syncList and syncDetail in turn; the last two compare the new state
 * with what they last built and return early if it is the same. A click on a row only sets the
 * selection in the viewer, and the page redraws from there. Loads are started through PageTask
 * with the shared viewer, not with the page.
 */
#include "tools/diagnostics/pages/ProfileViewerPage.h"

#include "tools/diagnostics/pages/ProfileRow.h"

#include "look/Card.h"
#include "look/Eyebrow.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"
#include "tools/diagnostics/ProfileParser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {

// The width at which `field` shows `text` whole, its frame and margins included.
int widthShowing(const QLineEdit* field, const QString& text) {
    // initFrom copies the general state of the field, such as its font metrics and direction, but
    // not the frame's line width, so that is asked of the style separately.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QMargins margins = field->textMargins();
    // A line edit keeps two pixels clear on each side of its text, inside its contents.
    const QSize contents(field->fontMetrics().horizontalAdvance(text) + 1 + 2 * 2 + margins.left() +
                             margins.right(),
                         field->fontMetrics().height());
    // The style adds its frame to the contents. A text 250 pixels wide with no text margins makes
    // contents of 250 + 1 + 4 = 255 before that.
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, field).width();
}

} // namespace

ProfileViewerPage::ProfileViewerPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_viewer(std::make_shared<ProfileViewer>(context.runner())) {
    auto* top = new Card;
    auto* controls = new QHBoxLayout;
    m_loadAll = new LookButton(QStringLiteral("Load All Profiles (admin)"), LookButton::Style::prominent);
    m_loadAll->setObjectName(QStringLiteral("profileViewer.loadAll"));
    m_loadAll->setToolTip(
        QStringLiteral("Lists every profile on this Mac, device and user. Asks for an admin password."));
    connect(m_loadAll, &QPushButton::clicked, this, [this] { start(true); });
    controls->addWidget(m_loadAll);
    m_loadMine = new LookButton(QStringLiteral("My Profiles Only"), LookButton::Style::bordered);
    m_loadMine->setObjectName(QStringLiteral("profileViewer.loadMine"));
    m_loadMine->setToolTip(QStringLiteral("Lists only your own user profiles. No password needed."));
    connect(m_loadMine, &QPushButton::clicked, this, [this] { start(false); });
    controls->addWidget(m_loadMine);
    controls->addStretch(1);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("profileViewer.search"));
    m_search->setPlaceholderText(QStringLiteral("Search names, identifiers, payload types"));
    // Wide enough for the whole placeholder in the font the field has: at a fixed
    // 280 the line edit cut it ("…, pa…").
    m_search->setFixedWidth(qMax(280, widthShowing(m_search, m_search->placeholderText())));
    // textEdited fires for the user's edits only; text set by code would not reach the viewer's
    // search.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewer->setSearch(text); });
    controls->addWidget(m_search);
    top->addContent(controls);
    auto* help =
        new ToneLabel(QStringLiteral("Device profiles need an admin password. Passwords, secrets, tokens and "
                                     "PINs inside payloads are redacted everywhere, including exports."),
                      Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    top->addContent(help);
    m_note = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_note->setObjectName(QStringLiteral("profileViewer.note"));
    m_note->setTextFormat(Qt::PlainText);
    top->addContent(m_note);
    addContent(top);

    // The blank title is a placeholder that syncList replaces with the count.
    m_listCard = new Card(QStringLiteral(" "));
    m_listCard->setObjectName(QStringLiteral("profileViewer.list"));
    // The rows have a host of their own, so clearing m_rows leaves the card's title in place.
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    m_listCard->addContent(rowsHost);
    addContent(m_listCard);

    m_detail = new Card(QStringLiteral(" "));
    m_detail->setObjectName(QStringLiteral("profileViewer.detail"));
    auto* gridHost = new QWidget;
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // Both arrays must stay in the same order: index 1 creates m_organization beside the
    // "Organization" caption. The entries are addresses of the members, so the loop can assign the
    // labels it creates.
    QLabel** values[] = {&m_scope, &m_organization, &m_installed, &m_uuid};
    const QString labels[] = {QStringLiteral("Scope"), QStringLiteral("Organization"),
                              QStringLiteral("Installed"), QStringLiteral("UUID")};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new ToneLabel(labels[i], Tokens::field(), ToneLabel::secondary()), i, 0);
        *values[i] = new ToneLabel(QString(), Tokens::field(), ToneLabel::primary());
        (*values[i])->setTextFormat(Qt::PlainText);
        grid->addWidget(*values[i], i, 1);
    }
    m_uuid->setObjectName(QStringLiteral("profileViewer.uuid"));
    m_uuid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The value column takes the spare width, which keeps the captions narrow.
    grid->setColumnStretch(1, 1);
    m_detail->addContent(gridHost);
    // This file name holds only until a profile is selected; syncDetail then sets one for that
    // profile.
    OutputBox::Options options{QString(), QStringLiteral("profile-payloads.plist"),
                               QStringLiteral("Nothing yet."), QStringLiteral("Payloads (secrets redacted)"),
                               false};
    options.xmlDocument = true;
    m_payloads = new OutputBox(context, options);
    m_payloads->setObjectName(QStringLiteral("profileViewer.payloads"));
    m_detail->addContent(m_payloads);
    addContent(m_detail);
    contentLayout()->addStretch(1);

    // With the page as context object the connection ends when the page is destroyed, so a viewer
    // that lives longer never calls into deleted widgets.
    connect(m_viewer.get(), &ProfileViewer::changed, this, [this] {
        sync();
        syncList();
        syncDetail();
    });
    // Brings the widgets in line with the viewer before its first signal; with no profiles and no
    // selection, both lower cards start hidden.
    sync();
    syncList();
    syncDetail();
}

ProfileViewerPage::~ProfileViewerPage() = default;

void ProfileViewerPage::start(bool admin) {
    // The buttons are disabled only once sync has run, so the busy state is checked here too.
    if (m_viewer->busy())
        return;
    // Both loads take the same route; the flag only picks the member function. The shared pointer
    // is passed, so the task can hold the viewer without the page.
    PageTask::run(m_viewer, admin ? &ProfileViewer::loadAll : &ProfileViewer::loadMine);
}

void ProfileViewerPage::sync() {
    const bool busy = m_viewer->busy();
    m_loadAll->setText(busy ? QStringLiteral("Loading…") : QStringLiteral("Load All Profiles (admin)"));
    m_loadAll->setEnabled(!busy);
    m_loadMine->setEnabled(!busy);
    // A missing note clears the text and also hides the label, so it takes no room in the card.
    m_note->setText(m_viewer->note().value_or(QString()));
    m_note->setVisible(m_viewer->note().has_value());
}

void ProfileViewerPage::syncList() {
    // Visibility follows all loaded profiles, not the filtered ones. With 12 loaded and no search
    // hit the card stays and its title gives the count for 0; hiding it would look as if nothing
    // had been loaded.
    m_listCard->setVisible(!m_viewer->profiles().isEmpty());
    const QList<InstalledProfile> shown = m_viewer->shown();
    // The title is set before the early return below, so it is current even when the rows are
    // kept.
    if (auto* title = m_listCard->findChild<Eyebrow*>())
        title->setText(ProfileViewer::countText(shown.size()).toUpper());
    // The rows are built again only for another list or selection, so a busy flag or a
    // note leaves them (and the focus in them) alone.
    if (m_listBuilt && shown == m_listShown && m_viewer->selected() == m_listSelected)
        return;
    // The three values are stored together with each rebuild; if one were left stale, the check
    // above would skip a needed rebuild or repeat a needless one.
    m_listBuilt = true;
    m_listShown = shown;
    m_listSelected = m_viewer->selected();
    // A row may be handling its own click; free it once that is done.
    LayoutItems::clear(m_rows);
    for (const InstalledProfile& profile : shown) {
        // An empty selection equals no profile, so no row is marked. The comparison is by value,
        // not by position in the list.
        const bool selected = m_viewer->selected() == profile;
        // The callback holds its own copy of the profile, so it doesn't depend on the local list,
        // which is gone by the time of a click.
        m_rows->addWidget(
            new ProfileRow(profile, selected, [this, profile] { m_viewer->setSelected(profile); }));
    }
}

void ProfileViewerPage::syncDetail() {
    const std::optional<InstalledProfile>& selected = m_viewer->selected();
    // The payloads are read once per selection; a reload keeps what is shown.
    if (m_detailBuilt && selected == m_detailShown)
        return;
    // The flag makes the first call go through. Without it, no selection would equal the initial
    // empty m_detailShown, and the empty card would never be hidden.
    m_detailBuilt = true;
    m_detailShown = selected;
    m_detail->setVisible(selected.has_value());
    // The labels keep their old texts while hidden; the next selection overwrites all of them.
    if (!selected)
        return;
    if (auto* title = m_detail->findChild<Eyebrow*>())
        title->setText(selected->name.toUpper());
    m_scope->setText(selected->owner);
    m_organization->setText(selected->organization.isEmpty() ? QStringLiteral("n/a")
                                                             : selected->organization);
    m_installed->setText(selected->installDate);
    m_uuid->setText(selected->uuid);
    // The file name changes together with the text, so the box never pairs one profile's payloads
    // with another's name.
    m_payloads->setFileName(ProfileViewer::payloadsFileName(*selected));
    m_payloads->setText(ProfileParser::xml(m_viewer->items(*selected)));
}
