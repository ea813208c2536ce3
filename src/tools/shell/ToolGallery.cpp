#include "ToolGallery.h"

#include "BrisvaleBanner.h"
#include "ShortTime.h"
#include "StatusPill.h"
#include "TileGrid.h"
#include "TileSurface.h"
#include "ToolStatus.h"
#include "ToolTile.h"

#include "look/Dot.h"
#include "look/ElidedLabel.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString idleCaption = QStringLiteral("Security, Mac Health, Network and more");

// The result card of one quick-check tool: its symbol, its title and, once it
// has one, its badge. The whole card is one button.
class QuickCard : public QAbstractButton {
public:
    QuickCard(Tool tool, QWidget* parent) : QAbstractButton(parent), m_tool(tool) {
        setObjectName(QStringLiteral("quick.") + tool.rawValue());
        setAccessibleName(tool.title());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(new SymbolView(
            tool.symbol(), 18, [](bool dark) { return Tokens::toolIcon(dark); }, this));
        m_texts = new QVBoxLayout;
        m_texts->setSpacing(4);
        // Its full title when there is room; a narrow window cuts it rather than overflow.
        // The title takes the card's free width: an elided label asks for none of its own, so
        // beside a stretch it would get nothing, and under a badge only the badge's width.
        auto* title =
            new ElidedLabel(tool.title(), Tokens::rowTitle(), ToneLabel::primary(), Qt::ElideRight, this);
        title->setObjectName(QStringLiteral("quick.title"));
        m_texts->addWidget(title);
        row->addLayout(m_texts, 1);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setBadge(const std::optional<ToolBadge>& badge) {
        setAccessibleDescription(badge ? badge->text : QString());
        if (!badge) {
            delete m_pill;
            m_pill = nullptr;
        } else if (m_pill) {
            m_pill->setBadge(*badge);
        } else {
            m_pill = new StatusPill(*badge, this);
            m_texts->addWidget(m_pill, 0, Qt::AlignLeft);
        }
        updateGeometry();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TileSurface::paint(p, QRectF(rect()), 12, false, Tokens::isDark(palette()));
    }

private:
    Tool m_tool;
    QVBoxLayout* m_texts;
    StatusPill* m_pill = nullptr;
};

} // namespace

const QList<Tool>& ToolGallery::quickTools() {
    static const QList<Tool> tools{Tool::securityPosture, Tool::macHealth, Tool::networkCheck};
    return tools;
}

ToolGallery::ToolGallery(ToolStatus& status, const QList<Tool>& favorites, bool fullDiskAccess,
                         QWidget* parent)
    : QWidget(parent), m_status(status), m_favorites(favorites), m_fullDiskAccess(fullDiskAccess) {
    setObjectName(QStringLiteral("gallery"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = plainScrollArea(this);
    outer->addWidget(m_scroll);

    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(28, 22, 28, 32);
    centring->setSpacing(0);
    auto* column = new QWidget(page);
    column->setMaximumWidth(1100);
    QSizePolicy columnPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    columnPolicy.setHeightForWidth(true);
    column->setSizePolicy(columnPolicy);
    centring->addStretch(0);
    centring->addWidget(column, 1);
    centring->addStretch(0);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(22);

    m_quickButton = new LookButton(QStringLiteral("Run Quick Checks"), LookButton::Style::prominent,
                                   LookButton::Size::regular);
    m_quickButton->setObjectName(QStringLiteral("quickChecks"));
    m_quickButton->setToolTip(
        QStringLiteral("Runs Security Posture, Mac Health, Network Check, FileVault, "
                       "Enrollment and Platform SSO together. No password needed; changes "
                       "nothing."));
    connect(m_quickButton, &QPushButton::clicked, this, [this] {
        // The run belongs to the shared status, which outlives this page.
        m_status.runQuickChecks();
    });
    m_banner = new BrisvaleBanner(idleCaption, m_quickButton, column);
    stack->addWidget(m_banner);

    m_quickRow = new QWidget(column);
    auto* cards = new QHBoxLayout(m_quickRow);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    for (Tool tool : quickTools()) {
        auto* card = new QuickCard(tool, m_quickRow);
        connect(card, &QAbstractButton::clicked, this, [this, tool] { emit openRequested(tool); });
        cards->addWidget(card, 1);
    }
    stack->addWidget(m_quickRow);

    for (ToolGroup group : ToolGroup::allCases())
        stack->addWidget(groupSection(group));

    m_footer = new LookButton(QString(), LookButton::Style::plain, LookButton::Size::regular, column);
    m_footer->setObjectName(QStringLiteral("gallery.gettingStarted"));
    m_footer->setFont(Tokens::help());
    connect(m_footer, &QPushButton::clicked, this, &ToolGallery::welcomeRequested);
    stack->addWidget(m_footer, 0, Qt::AlignLeft);
    stack->addStretch(1);

    connect(&m_status, &ToolStatus::changed, this, [this] {
        refreshQuick();
        refreshBadges();
    });
    refreshQuick();
    refreshBadges();
    refreshFooter();
    // Handed to the scroll area once it shows what it will (the quick checks' row hidden
    // until they have run): the area sizes the page as it takes it, and that size was
    // the one first drawn.
    m_scroll->setWidget(page);
    page->setAutoFillBackground(false);
}

QWidget* ToolGallery::groupSection(ToolGroup group) {
    auto* section = new QWidget;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    section->setSizePolicy(policy);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new Dot(group.tint(), 8, section));
    auto* title = new ToneLabel(group.title().toUpper(), Tokens::eyebrow(), ToneLabel::secondary(), section);
    QFont eyebrow = title->font();
    eyebrow.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    title->setFont(eyebrow);
    header->addWidget(title);
    const QList<Tool> tools = Tool::tools(group);
    auto* count =
        new ToneLabel(QString::number(tools.size()), Tokens::system(11), ToneLabel::tertiary(), section);
    count->setObjectName(QStringLiteral("group.count.") + group.title());
    header->addWidget(count);
    header->addStretch(1);
    column->addLayout(header);
    auto* grid = new TileGrid(section);
    grid->setObjectName(QStringLiteral("group.") + group.title());
    for (Tool tool : tools) {
        auto* tile = new ToolTile(tool, m_status.badge(tool), m_favorites.contains(tool));
        connect(tile, &QAbstractButton::clicked, this, [this, tool] { emit openRequested(tool); });
        grid->addTile(tile);
        m_tiles.insert(tool, tile);
    }
    column->addWidget(grid);
    return section;
}

QString ToolGallery::caption() const {
    return m_banner->caption();
}

void ToolGallery::setFavorites(const QList<Tool>& favorites) {
    m_favorites = favorites;
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it)
        it.value()->setFavorite(favorites.contains(it.key()));
}

void ToolGallery::setFullDiskAccess(bool granted) {
    if (granted == m_fullDiskAccess)
        return;
    m_fullDiskAccess = granted;
    refreshFooter();
}

void ToolGallery::refreshQuick() {
    const ToolStatus::QuickState& quick = m_status.quick();
    const bool done = quick.kind == ToolStatus::QuickState::done;
    const bool running = quick.kind == ToolStatus::QuickState::running;
    m_banner->setCaption(done ? QStringLiteral("Checked at ") + ShortTime::text(quick.finishedAt)
                              : idleCaption);
    m_quickButton->setBusy(running);
    m_quickButton->setSymbol(running ? QString() : QStringLiteral("bolt.fill"));
    m_quickButton->setText(running
                               ? QStringLiteral("Checking…")
                               : (done ? QStringLiteral("Run Again") : QStringLiteral("Run Quick Checks")));
    m_quickButton->setStyle(done ? LookButton::Style::bordered : LookButton::Style::prominent);
    m_quickButton->setEnabled(!running);
    m_quickButton->updateGeometry();
    m_quickRow->setVisible(done);
}

void ToolGallery::refreshBadges() {
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it)
        it.value()->setBadge(m_status.badge(it.key()));
    for (Tool tool : quickTools())
        if (auto* card = m_quickRow->findChild<QuickCard*>(QStringLiteral("quick.") + tool.rawValue()))
            card->setBadge(m_status.badge(tool));
}

void ToolGallery::refreshFooter() {
    const bool dark = Tokens::isDark(palette());
    if (m_fullDiskAccess) {
        m_footer->setText(QStringLiteral("Getting Started"));
        m_footer->setSymbol(QStringLiteral("questionmark.circle"));
        m_footer->setTint(Tokens::secondaryText(dark));
        m_footer->setToolTip(QStringLiteral("Open the Getting Started screen."));
    } else {
        m_footer->setText(QStringLiteral("Full Disk Access is off"));
        m_footer->setSymbol(QStringLiteral("exclamationmark.triangle.fill"));
        m_footer->setTint(Tokens::warning());
        m_footer->setToolTip(QStringLiteral(
            "Some tools need Full Disk Access to see everything. Click for the two-step fix."));
    }
    m_footer->updateGeometry();
}

void ToolGallery::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshFooter();
}
