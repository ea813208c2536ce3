#include "toolkit/ToolPage.h"

#include "look/GlassBackdrop.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "look/ToolIcon.h"
#include "model/Scheduler.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "toolkit/RevealOnPage.h"
#include "toolkit/ToolList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The guide's surface: the selection fill at 60 % in a rounded rectangle.
class GuideBox : public QWidget {
public:
    explicit GuideBox(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::withOpacity(Tokens::selectionFill(Tokens::isDark(palette())), 0.6));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            update();
        QWidget::changeEvent(event);
    }
};

// A step's number, white and bold on an accent-coloured circle.
class StepBadge : public QWidget {
public:
    StepBadge(int number, QWidget* parent) : QWidget(parent), m_number(number) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::accent(Tokens::isDark(palette())));
        p.drawEllipse(QRectF(0, 0, 18, 18));
        p.setPen(Tokens::onFill());
        p.setFont(Tokens::system(11, QFont::Bold));
        p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QString::number(m_number));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            update();
        QWidget::changeEvent(event);
    }

private:
    int m_number;
};

QWidget* findMarked(QWidget* root, const QString& id) {
    for (QWidget* w : root->findChildren<QWidget*>())
        if (RevealOnPage::markOf(w) == id)
            return w;
    return nullptr;
}

} // namespace

ToolPage::ToolPage(const ToolContext& context, QWidget* content, QWidget* parent)
    : QWidget(parent), m_tool(context.tool), m_navigator(context.navigator), m_defaults(context.defaults()),
      m_catalogue(context.catalogue()) {
    if (context.reveal) {
        QPointer<ToolPage> self(this);
        context.reveal->bind([self](const QString& id) {
            if (self)
                self->reveal(id);
        });
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = plainScrollArea(this);
    outer->addWidget(m_scroll);

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turns it on; the backdrop shows through

    // Breadcrumb.
    auto* crumb = new QHBoxLayout;
    crumb->setSpacing(6);
    m_allTools = new LookButton(QStringLiteral("All Tools"), LookButton::Style::plain,
                                LookButton::Size::regular, body);
    m_allTools->setObjectName(QStringLiteral("breadcrumb.allTools"));
    m_allTools->setFont(Tokens::system(12));
    connect(m_allTools, &QPushButton::clicked, this, [this] { m_navigator.goToGallery(); });
    crumb->addWidget(m_allTools);
    crumb->addWidget(new SymbolView(QStringLiteral("chevron.right"), 10, Tokens::secondaryText, body));
    crumb->addWidget(new ToneLabel(m_tool.groupTitle, Tokens::system(12), ToneLabel::secondary(), body));
    crumb->addStretch(1);
    column->addLayout(crumb);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new ToolIcon(m_tool.symbol, 44, body), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new ToneLabel(m_tool.title, Tokens::system(22, QFont::Bold), ToneLabel::primary(), body);
    title->setObjectName(QStringLiteral("toolPage.title"));
    texts->addWidget(title);
    auto* blurb = new ToneLabel(m_tool.blurb, Tokens::field(), ToneLabel::secondary(), body);
    blurb->setWordWrap(true);
    texts->addWidget(blurb);
    header->addLayout(texts, 1);
    header->addSpacing(12);
    m_favorite = new LookButton(QString(), LookButton::Style::bordered, LookButton::Size::regular, body);
    m_favorite->setObjectName(QStringLiteral("favorite"));
    m_favorite->setFont(Tokens::system(12));
    m_favorite->setTint(Tokens::warning());
    connect(m_favorite, &QPushButton::clicked, this, &ToolPage::toggleFavorite);
    header->addWidget(m_favorite, 0, Qt::AlignTop);
    column->addLayout(header);

    // Guide.
    auto* guide = new GuideBox(body);
    auto* guideColumn = new QVBoxLayout(guide);
    guideColumn->setContentsMargins(12, 12, 12, 12);
    guideColumn->setSpacing(8);
    auto* when = new QHBoxLayout;
    when->setSpacing(6);
    when->addWidget(new SymbolView(
                        QStringLiteral("lightbulb"), 13, [](bool) { return Tokens::warning(); }, guide),
                    0, Qt::AlignTop);
    auto* whenText = new ToneLabel(QStringLiteral("**When to use this:** ") + m_tool.whenToUse,
                                   Tokens::field(), ToneLabel::primary(), guide);
    whenText->setTextFormat(Qt::MarkdownText);
    whenText->setWordWrap(true);
    when->addWidget(whenText, 1);
    guideColumn->addLayout(when);

    m_guideToggle = new LookButton(QStringLiteral("How to use this"), LookButton::Style::plain,
                                   LookButton::Size::regular, guide);
    m_guideToggle->setFont(Tokens::rowTitle());
    m_guideToggle->setToolTip(
        QStringLiteral("A short checklist for this tool. Collapse it once you know it; it stays collapsed."));
    connect(m_guideToggle, &QPushButton::clicked, this, [this] { setGuideOpen(!isGuideOpen()); });
    guideColumn->addWidget(m_guideToggle, 0, Qt::AlignLeft);

    m_steps = new QWidget(guide);
    auto* steps = new QVBoxLayout(m_steps);
    steps->setContentsMargins(0, 6, 0, 0);
    steps->setSpacing(4);
    for (int i = 0; i < m_tool.steps.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new StepBadge(i + 1, m_steps), 0, Qt::AlignTop);
        auto* text = new ToneLabel(m_tool.steps.at(i), Tokens::field(), ToneLabel::primary(), m_steps);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        steps->addLayout(row);
    }
    guideColumn->addWidget(m_steps);
    column->addWidget(guide);

    // The page's own content.
    m_content = new QVBoxLayout;
    m_content->setSpacing(16);
    column->addLayout(m_content);
    column->addStretch(1);
    if (content)
        addContent(content);

    Defaults::favoriteTools.observe(
        this, [this] { refreshFavorite(); }, m_defaults);
    Defaults::collapsedGuides.observe(
        this, [this] { refreshGuide(); }, m_defaults);
    refreshFavorite();
    refreshGuide();
    applyTones();
}

void ToolPage::addContent(QWidget* content) {
    m_content->addWidget(content);
}

QStringList ToolPage::defaultFavorites() {
    return Defaults::favoriteTools.defaultValue().split(u'|', Qt::SkipEmptyParts);
}

QString ToolPage::favoritesRaw() const {
    return Defaults::favoriteTools.value(m_defaults);
}

QString ToolPage::collapsedRaw() const {
    return Defaults::collapsedGuides.value(m_defaults);
}

bool ToolPage::isFavorite() const {
    return ToolList::decode(favoritesRaw(), m_catalogue).contains(m_tool.id);
}

void ToolPage::toggleFavorite() {
    const QStringList next = ToolList::toggle(m_tool.id, ToolList::decode(favoritesRaw(), m_catalogue));
    Defaults::favoriteTools.set(ToolList::encode(next), m_defaults);
}

bool ToolPage::guideOpenIn(const QString& collapsedRaw, const QString& id) {
    return !collapsedRaw.split(u'|', Qt::SkipEmptyParts).contains(id);
}

QString ToolPage::collapsedAfter(const QString& collapsedRaw, const QString& id, bool open) {
    const QStringList pieces = collapsedRaw.split(u'|', Qt::SkipEmptyParts);
    QSet<QString> collapsed(pieces.begin(), pieces.end());
    if (open)
        collapsed.remove(id);
    else
        collapsed.insert(id);
    QStringList sorted(collapsed.begin(), collapsed.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(u'|');
}

bool ToolPage::isGuideOpen() const {
    return guideOpenIn(collapsedRaw(), m_tool.id);
}

void ToolPage::setGuideOpen(bool open) {
    Defaults::collapsedGuides.set(collapsedAfter(collapsedRaw(), m_tool.id, open), m_defaults);
}

void ToolPage::refreshFavorite() {
    const bool favorite = isFavorite();
    m_favorite->setText(favorite ? QStringLiteral("Favorite") : QStringLiteral("Add to Favorites"));
    m_favorite->setSymbol(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"));
    m_favorite->setToolTip(favorite ? QStringLiteral("Pinned to the rail. Click to unpin.")
                                    : QStringLiteral("Pin this tool to the rail and the top of search."));
}

void ToolPage::refreshGuide() {
    const bool open = isGuideOpen();
    m_guideToggle->setSymbol(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    m_steps->setVisible(open);
}

void ToolPage::applyTones() {
    m_allTools->setTint(Tokens::secondaryText(Tokens::isDark(palette())));
}

void ToolPage::reveal(const QString& id) {
    QPointer<ToolPage> self(this);
    Scheduler::after(0, this, [self, id] {
        if (!self)
            return;
        QWidget* body = self->m_scroll->widget();
        QWidget* target = body ? findMarked(body, id) : nullptr;
        if (!target)
            return;
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        const int top = std::clamp(target->mapTo(body, QPoint(0, 0)).y(), bar->minimum(), bar->maximum());
        auto* animation = new QPropertyAnimation(bar, "value", self);
        animation->setObjectName(QStringLiteral("toolPage.reveal"));
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(bar->value());
        animation->setEndValue(top);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// The backdrop lies behind the scroll view and stays put while the page scrolls over it.
void ToolPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    GlassBackdrop::paint(p, QRectF(rect()), Tokens::isDark(palette()));
}

void ToolPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        applyTones();
        update();
    }
    QWidget::changeEvent(event);
}
