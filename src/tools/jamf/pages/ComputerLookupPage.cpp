#include "tools/jamf/pages/ComputerLookupPage.h"

#include "tools/jamf/ComputerDetail.h"
#include "tools/jamf/ComputerLookup.h"
#include "tools/jamf/JamfSearch.h"
#include "tools/jamf/pages/ComputerSecretsCard.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProConnections.h"
#include "toolkit/JamfConnectionPicker.h"
#include "toolkit/PageTask.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One hit: name over serial and model, last contact on the right; the whole row
// is the click target, filled while it is the selected computer.
class HitRow : public QWidget {
public:
    HitRow(const ComputerHit& hit, bool selected, std::function<void()> clicked)
        : m_selected(selected), m_clicked(std::move(clicked)) {
        setObjectName(QStringLiteral("lookup.row"));
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 8, 8, 8);
        auto* left = new QVBoxLayout;
        left->setSpacing(1);
        auto* name = new ToneLabel(hit.name, Tokens::rowTitle(), ToneLabel::primary());
        name->setTextFormat(Qt::PlainText);
        left->addWidget(name);
        auto* sub = new ToneLabel(hit.serial + QStringLiteral("  ") + hit.model, Tokens::rowSubtitle(),
                                  ToneLabel::secondary());
        sub->setTextFormat(Qt::PlainText);
        left->addWidget(sub);
        line->addLayout(left);
        line->addStretch(1);
        auto* contact =
            new ToneLabel(QStringLiteral("Last contact: ") + JamfSearch::friendlyDate(hit.lastContact),
                          Tokens::help(), ToneLabel::secondary());
        contact->setTextFormat(Qt::PlainText);
        line->addWidget(contact, 0, Qt::AlignVCenter);
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::selectionFill(Tokens::isDark(palette())));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    bool m_selected;
    std::function<void()> m_clicked;
};

Card* namesCard(const QString& title, const QStringList& names) {
    auto* card = new Card(title + QStringLiteral(" (") + QString::number(names.size()) + QLatin1Char(')'));
    for (const QString& name : names) {
        auto* line = new ToneLabel(name, Tokens::field(), ToneLabel::primary());
        line->setTextFormat(Qt::PlainText);
        card->addContent(line);
    }
    return card;
}

} // namespace

ComputerLookupPage::ComputerLookupPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_lookup(std::make_shared<ComputerLookup>(context.connections())) {
    JamfProConnections& store = context.connections();

    auto* searchCard = new Card;
    m_noServer = new QWidget;
    auto* warning = new QHBoxLayout(m_noServer);
    warning->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"), 14, Tokens::warning()));
    warning->addWidget(icon);
    auto* warningText = new ToneLabel(QStringLiteral("Add a server in Jamf Pro Connections first."),
                                      Tokens::field(), ToneLabel::fixed(Tokens::warning()));
    warningText->setObjectName(QStringLiteral("lookup.noServer"));
    warning->addWidget(warningText);
    warning->addStretch(1);
    searchCard->addContent(m_noServer);

    m_searchForm = new QWidget;
    auto* form = new QVBoxLayout(m_searchForm);
    form->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_term = new QLineEdit;
    m_term->setObjectName(QStringLiteral("lookup.term"));
    m_term->setPlaceholderText(QStringLiteral("Name or serial number"));
    m_term->setMaximumWidth(360);
    connect(m_term, &QLineEdit::textChanged, this, [this](const QString& text) { m_lookup->setTerm(text); });
    connect(m_term, &QLineEdit::returnPressed, this, &ComputerLookupPage::search);
    row->addWidget(m_term, 1, Qt::AlignVCenter);
    m_search = new LookButton(QStringLiteral("Search"), LookButton::Style::prominent);
    m_search->setObjectName(QStringLiteral("lookup.search"));
    m_search->setToolTip(QStringLiteral(
        "Searches Jamf Pro by computer name or serial number. Leave it empty to list every computer."));
    connect(m_search, &QPushButton::clicked, this, &ComputerLookupPage::search);
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(new JamfConnectionPicker(store), 0, Qt::AlignVCenter);
    form->addLayout(row);
    form->addWidget(new ToneLabel(
        QStringLiteral("Leave it empty to list every computer. Servers are added in Jamf Pro Connections."),
        Tokens::help(), ToneLabel::secondary()));
    searchCard->addContent(m_searchForm);
    m_message = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_message->setObjectName(QStringLiteral("lookup.message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    searchCard->addContent(m_message);
    addContent(searchCard);

    m_hitsHost = new QWidget;
    m_hitRows = new QVBoxLayout(m_hitsHost);
    m_hitRows->setContentsMargins(0, 0, 0, 0);
    addContent(m_hitsHost);

    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("lookup.detail"));
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(16);
    addContent(m_detail);

    connect(&store, &JamfProConnections::connectionsChanged, this, &ComputerLookupPage::syncServer);
    connect(&store, &JamfProConnections::activeIDChanged, this, &ComputerLookupPage::syncServer);
    connect(m_lookup.get(), &ComputerLookup::changed, this, &ComputerLookupPage::sync);
    syncServer();
    sync();
}

ComputerLookupPage::~ComputerLookupPage() = default;

void ComputerLookupPage::search() {
    PageTask::run(m_lookup, &ComputerLookup::search);
}

void ComputerLookupPage::syncServer() {
    const bool server = m_lookup->store().active().has_value();
    m_noServer->setVisible(!server);
    m_searchForm->setVisible(server);
}

void ComputerLookupPage::syncStatus() {
    m_search->setText(m_lookup->busy() ? QStringLiteral("Searching…") : QStringLiteral("Search"));
    m_search->setEnabled(!m_lookup->busy());
    m_message->setText(m_lookup->message().value_or(QString()));
    m_message->setVisible(m_lookup->message().has_value());
}

void ComputerLookupPage::sync() {
    syncStatus();
    // The highlight follows the selection.
    ShownHits hits{m_lookup->hits(), m_lookup->total(), m_lookup->selected()};
    if (hits != m_shownHits) {
        m_shownHits = std::move(hits);
        rebuildHits();
    }
    // The detail holds the secrets card, which a status line must not reset.
    ShownDetail detail{m_lookup->selected(), m_lookup->detail()};
    if (detail != m_shownDetail) {
        m_shownDetail = std::move(detail);
        rebuildDetail();
    }
}

void ComputerLookupPage::rebuildHits() {
    LayoutItems::clear(m_hitRows);
    const QList<ComputerHit>& hits = m_lookup->hits();
    m_hitsHost->setVisible(!hits.isEmpty());
    if (hits.isEmpty())
        return;
    const int total = m_lookup->total();
    auto* card = new Card(QString::number(total) +
                          (total == 1 ? QStringLiteral(" computer") : QStringLiteral(" computers")));
    card->setObjectName(QStringLiteral("lookup.hits"));
    card->body()->setSpacing(4);
    for (const ComputerHit& hit : hits)
        card->addContent(new HitRow(hit, m_lookup->selected() == hit,
                                    [this, hit] { PageTask::run(m_lookup, &ComputerLookup::open, hit); }));
    m_hitRows->addWidget(card);
}

void ComputerLookupPage::rebuildDetail() {
    m_secrets = nullptr;
    LayoutItems::clear(m_detailLayout);
    const std::optional<ComputerHit>& selected = m_lookup->selected();
    if (!selected || m_lookup->detail().isEmpty()) {
        m_detail->setVisible(false);
        return;
    }
    const ComputerHit hit = *selected;
    const QJsonObject& detail = m_lookup->detail();

    auto* summary = new Card(hit.name);
    summary->setObjectName(QStringLiteral("lookup.summary"));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* blank = new LookButton(QStringLiteral("Blank Push"), LookButton::Style::bordered);
    blank->setObjectName(QStringLiteral("lookup.blankPush"));
    blank->setToolTip(QStringLiteral(
        "Asks Apple to wake this computer so it checks in with Jamf now. Changes nothing on the Mac."));
    connect(blank, &QPushButton::clicked, this,
            [this, hit] { PageTask::run(m_lookup, &ComputerLookup::blankPush, hit); });
    actions->addWidget(blank);
    auto* redeploy = new ConfirmButton(QStringLiteral("Redeploy Framework"), Tokens::warning(), [this, hit] {
        PageTask::run(m_lookup, &ComputerLookup::redeploy, hit);
    });
    redeploy->setObjectName(QStringLiteral("lookup.redeploy"));
    redeploy->setToolTip(
        QStringLiteral("Reinstalls the Jamf management framework on this computer. Use it when the "
                       "jamf binary is broken. Second click confirms."));
    actions->addWidget(redeploy);
    auto* open = new LookButton(QStringLiteral("Open in Jamf Pro"), LookButton::Style::bordered);
    open->setObjectName(QStringLiteral("lookup.openInJamfPro"));
    open->setToolTip(QStringLiteral("Opens this computer's record in Jamf Pro in your browser."));
    connect(open, &QPushButton::clicked, this, [this, hit] { m_lookup->openInJamfPro(hit); });
    actions->addWidget(open);
    actions->addStretch(1);
    summary->addContent(actions);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(5);
    int line = 0;
    for (const auto& [label, value] : ComputerDetail::rows(detail)) {
        auto* name = new ToneLabel(label, Tokens::field(), ToneLabel::secondary());
        grid->addWidget(name, line, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* text = new ToneLabel(value, Tokens::field(), ToneLabel::primary());
        text->setObjectName(QStringLiteral("lookup.value.") + label);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addWidget(text, line, 1, Qt::AlignLeft | Qt::AlignTop);
        ++line;
    }
    grid->setColumnStretch(1, 1);
    summary->addContent(grid);
    m_detailLayout->addWidget(summary);

    m_secrets = new ComputerSecretsCard(m_lookup->store(), hit.id, hit.managementId, hit.name);
    m_detailLayout->addWidget(m_secrets);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    Card* groups =
        namesCard(QStringLiteral("Groups"), ComputerDetail::names(detail, QStringLiteral("groupMemberships"),
                                                                  QStringLiteral("groupName")));
    groups->setObjectName(QStringLiteral("lookup.groups"));
    lists->addWidget(groups, 1, Qt::AlignTop);
    Card* profiles = namesCard(QStringLiteral("Profiles"),
                               ComputerDetail::names(detail, QStringLiteral("configurationProfiles"),
                                                     QStringLiteral("displayName")));
    profiles->setObjectName(QStringLiteral("lookup.profiles"));
    lists->addWidget(profiles, 1, Qt::AlignTop);
    m_detailLayout->addLayout(lists);
    m_detail->setVisible(true);
}
