/*
 * Builds the home page from top to bottom: brand band, an optional settings warning, the two path
 * cards, recent projects and a footer. Its buttons mostly emit signals and leave the work to
 * whoever listens. What varies later passes through refresh(), which reads the recent paths and
 * the resumable window anew on showing, on focus changes and on the controller's signals. The
 * first showing also arms a sheet, which the next paint queues so that it opens after the frame is
 * drawn.
 */
#include "HomeView.h"

#include "DocumentController.h"
#include "PathWindows.h"
#include "ProjectServerFlow.h"
#include "WindowOrder.h"
#include "look/AppResources.h"
#include "look/BrisvaleBrand.h"
#include "look/ElidedLabel.h"
#include "look/Eyebrow.h"
#include "look/GlassBackdrop.h"
#include "look/GlassCard.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "look/WrappingLabel.h"

#include "platform/BundleInfo.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// windowTitle() returns the raw title, with Qt's "[*]" placeholder for the modified mark still in
// it: "Lab[*]" becomes "Lab", fit for a button.
QString windowTitleOf(const QWidget* w) {
    QString t = w->windowTitle();
    t.remove(QStringLiteral("[*]"));
    return t;
}

// An image resource drawn at a fixed size.
class ImageView : public QWidget {
public:
    ImageView(const QString& resource, int size, QWidget* parent) : QWidget(parent), m_resource(resource) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is rendered as vectors at paint time, so it stays sharp at the screen's
        // scale. It is stretched to fill the square, so a resource that isn't square would be
        // distorted.
        QSvgRenderer r(m_resource);
        r.render(&p, QRectF(rect()));
    }

private:
    QString m_resource;
};

// The brand band behind the header: the brand gradient in a rounded
// rectangle of radius 18 with a 1-point inner border of white at 15 %.
class HeaderBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(BrisvaleBrand::gradient(r));
        p.drawRoundedRect(r, 18, 18);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Tokens::onFill(0.15), 1));
        // A 1-point pen is centred on its path, so the path moves in by 0.5 to keep the whole
        // stroke inside the widget. The radius shrinks by the same amount, 18 - 0.5 = 17.5, to
        // stay concentric with the fill.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 17.5, 17.5);
    }
};

// One entry of the recent list; the whole row takes clicks.
class RecentRow : public QAbstractButton {
public:
    RecentRow(const QString& path, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("home.recent"));
        const QFileInfo info(path);
        // The button's text isn't painted here, but it gives the row its accessible name.
        // completeBaseName() drops just the last suffix: "Lab.v2.abc" shows as "Lab.v2".
        setText(info.completeBaseName());
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        row->addWidget(new SymbolView(
            QStringLiteral("doc"), 14, [](bool dark) { return Tokens::secondaryText(dark); }, this));
        auto* name = new ToneLabel(info.completeBaseName(), Tokens::field(), ToneLabel::primary(), this);
        name->setObjectName(QStringLiteral("home.recent.name"));
        row->addWidget(name);
        // The end of a folder path tells it apart from the others.
        auto* folder = new ElidedLabel(QDir::toNativeSeparators(info.absolutePath()), Tokens::help(),
                                       ToneLabel::secondary(), Qt::ElideLeft, this);
        // The label may cut the start of a long folder path, so the tooltip offers the whole of
        // it.
        folder->showFullTextAsToolTip();
        folder->setObjectName(QStringLiteral("home.recent.folder"));
        row->addWidget(folder, 1);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves paintEvent() pure virtual, so it has to be defined; the child widgets
    // draw everything the row shows.
    void paintEvent(QPaintEvent*) override {}
};

// One factory shared by the home views of the process. As a static inside a function it is created
// on first use, so it can be set before a HomeView exists, and the returned reference lets
// setSheetOnAppear() assign to it.
HomeView::SheetFactory& sheetOnAppear() {
    static HomeView::SheetFactory f;
    return f;
}

} // namespace

// Call this before the view is first shown: showEvent() looks for a factory on that occasion
// alone, so one set later doesn't reach a view that has already appeared. An empty function takes
// the sheet away.
void HomeView::setSheetOnAppear(SheetFactory factory) {
    sheetOnAppear() = std::move(factory);
}

HomeView::HomeView(DocumentController& documents, JamfProConnections& connections, QWidget* parent)
    : QWidget(parent), m_documents(documents), m_connections(connections) {
    AppResources::init();
    setObjectName(QStringLiteral("home.view"));
    setMinimumWidth(fixedWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28 + 8, 28, 28);
    column->setSpacing(22);
    column->addWidget(header());
    // Asked during construction alone, so a load problem that arises later adds no strip to this
    // view.
    if (UserDefaults& settings = m_connections.defaults(); settings.tellLoadProblemOnce())
        column->addWidget(settingsNotice(settings));

    // Path cards.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(18);
    // Made without a parent; card() takes it in. The same goes for ondrelActions below.
    auto* openTools =
        new LookButton(QStringLiteral("Open Tools"), LookButton::Style::prominent, LookButton::Size::large);
    openTools->setObjectName(QStringLiteral("home.openTools"));
    connect(openTools, &QPushButton::clicked, this, &HomeView::toolsRequested);
    cards->addWidget(
        card(QStringLiteral("wrench.and.screwdriver"), Tokens::info(), QStringLiteral("Tools"),
             QStringLiteral("Admin tools for this Mac and Jamf Pro: look up app and team IDs, build privacy "
                            "and login item payloads, check FileVault, users, security and enrollment, "
                            "collect logs, and look up computers."),
             openTools),
        1, Qt::AlignTop);

    auto* ondrelActions = new QWidget;
    auto* actionRow = new QHBoxLayout(ondrelActions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    m_resume =
        new LookButton(QStringLiteral("Resume"), LookButton::Style::prominent, LookButton::Size::large);
    m_resume->setObjectName(QStringLiteral("home.resumeProject"));
    // Hidden until refresh() finds a window to resume and puts its title on the button.
    m_resume->hide();
    // Raises the window found by the latest refresh(), the one named on the button. The request to
    // dismiss goes out even when there is no such window.
    connect(m_resume, &QPushButton::clicked, this, [this] {
        if (m_resumable)
            WindowOrder::shared().bringToFront(m_resumable);
        emit dismissRequested();
    });
    auto* newProject =
        new LookButton(QStringLiteral("New Project"), LookButton::Style::prominent, LookButton::Size::large);
    newProject->setObjectName(QStringLiteral("home.newProject"));
    connect(newProject, &QPushButton::clicked, this, &HomeView::newProjectRequested);
    auto* openProject =
        new LookButton(QStringLiteral("Open…"), LookButton::Style::bordered, LookButton::Size::large);
    openProject->setObjectName(QStringLiteral("home.openProject"));
    connect(openProject, &QPushButton::clicked, this, &HomeView::openPanelRequested);
    actionRow->addWidget(m_resume);
    actionRow->addWidget(newProject);
    actionRow->addWidget(openProject);
    actionRow->addStretch();
    cards->addWidget(
        card(QStringLiteral("shippingbox"), Tokens::success(), QStringLiteral("Ondrel"),
             QStringLiteral("Build Jamf Setup Manager and Setup Checklist profiles: order every action and "
                            "step, preview them, run them in the real apps, and export for Jamf Pro or "
                            "Jamf School."),
             ondrelActions),
        1, Qt::AlignTop);
    column->addLayout(cards);

    // Recent projects (absent when there are none).
    m_recentSection = new QWidget;
    m_recentSection->setObjectName(QStringLiteral("home.recents"));
    m_recentList = new QVBoxLayout(m_recentSection);
    m_recentList->setContentsMargins(0, 0, 0, 0);
    m_recentList->setSpacing(6);
    // This hide() matters when there are no recents: m_recents starts empty too, so the first
    // refresh() sees no difference, skips rebuildRecents() and leaves the visibility as set here.
    m_recentSection->hide();
    column->addWidget(m_recentSection);

    // Takes up spare height, so the footer stays at the bottom with or without recents.
    column->addStretch(1);

    // Footer.
    auto* footer = new QHBoxLayout;
    auto* settings = new LookButton(QStringLiteral("Jamf Pro connections"), LookButton::Style::bordered,
                                    LookButton::Size::small);
    settings->setObjectName(QStringLiteral("home.jamfProConnections"));
    settings->setSymbol(QStringLiteral("server.rack"));
    connect(settings, &QPushButton::clicked, this, &HomeView::settingsRequested);
    footer->addWidget(settings);
    footer->addStretch(1);
    auto* version = new ToneLabel(versionText(), Tokens::help(), ToneLabel::secondary());
    version->setObjectName(QStringLiteral("home.version"));
    footer->addWidget(version);
    column->addLayout(footer);

    // The window to resume and its title can change without a signal from the controller, so a
    // move of focus between windows, or to and from the application, is taken as a cue to look
    // again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { refresh(); });
    connect(&m_documents, &DocumentController::documentsChanged, this, &HomeView::refresh);
    connect(&m_documents, &DocumentController::recentsChanged, this, &HomeView::refresh);
    refresh();
}

// Joins up to three parts: the fixed sentence, the place where the unreadable file was kept, and
// the reason. With "/tmp/a.old" set aside, the middle part reads " The file was kept as
// /tmp/a.old."; with no such path it is left out and the reason follows directly.
QString HomeView::settingsNoticeText(const UserDefaults& settings) {
    QString text =
        QStringLiteral("Tessellon couldn't read its settings and started without them, your Jamf Pro "
                       "connections among them.");
    if (!settings.setAsidePath().isEmpty())
        text += QStringLiteral(" The file was kept as ") + settings.setAsidePath() + QLatin1Char('.');
    return text + QLatin1Char(' ') + settings.loadProblem();
}

// The strip is returned without a parent, and the caller's layout adopts it.
QWidget* HomeView::settingsNotice(const UserDefaults& settings) {
    // A warning strip with rounded corners, in the tint the import's banner uses.
    class Notice : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Tokens::withOpacity(Tokens::warning(), 0.35));
            p.setBrush(Tokens::withOpacity(Tokens::warning(), 0.12));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
    };
    auto* notice = new Notice;
    notice->setObjectName(QStringLiteral("home.settingsNotice"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* symbol = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), 14, [](bool) { return Tokens::warning(); }, notice);
    row->addWidget(symbol, 0, Qt::AlignTop);
    // The path is the user's to read whole: it wraps, inside itself where it must.
    auto* text =
        new WrappingLabel(settingsNoticeText(settings), Tokens::system(12), ToneLabel::primary(), notice);
    text->setObjectName(QStringLiteral("home.settingsNotice.text"));
    // Lets the user copy the path of the kept file out of the message.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    auto* dismiss = new LookButton(QStringLiteral("Dismiss"), LookButton::Style::bordered,
                                   LookButton::Size::regular, notice);
    dismiss->setObjectName(QStringLiteral("home.settingsNotice.dismiss"));
    // A layout gives no room to a hidden widget, so the cards move up once the strip is dismissed.
    connect(dismiss, &QPushButton::clicked, notice, &QWidget::hide);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    return notice;
}

QWidget* HomeView::header() {
    auto* band = new HeaderBand;
    band->setObjectName(QStringLiteral("home.header"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(22, 18, 22, 18);
    row->setSpacing(18);

    auto* logo = new ImageView(QStringLiteral(":/images/BrisvaleLogo.svg"), 72, band);
    logo->setAccessibleName(QStringLiteral("Brisvale"));
    auto* shadow = new QGraphicsDropShadowEffect(logo);
    shadow->setColor(Tokens::shade(0.25));
    shadow->setBlurRadius(12); // Qt's blur radius is about twice the shadow radius
    shadow->setOffset(0, 2);
    logo->setGraphicsEffect(shadow);
    row->addWidget(logo);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    // The band has the same gradient in light and dark mode, so its texts take fixed colours that
    // don't follow the palette; the three opacities set their rank.
    auto white = [](double opacity) { return ToneLabel::fixed(Tokens::onFill(opacity)); };
    auto* name =
        new ToneLabel(QStringLiteral("Tessellon"), Tokens::system(28, QFont::Bold), white(1.0), band);
    name->setObjectName(QStringLiteral("home.productName"));
    text->addWidget(name);
    text->addWidget(
        new ToneLabel(QStringLiteral("by Brisvale"), Tokens::system(13, QFont::Medium), white(0.85), band));
    text->addSpacing(4);
    text->addWidget(new ToneLabel(QStringLiteral("Admin tools and onboarding profiles for Apple fleets"),
                                  Tokens::system(13), white(0.75), band));
    row->addLayout(text);
    row->addStretch(1);
    row->addWidget(new ImageView(QStringLiteral(":/images/AppIcon.svg"), 64, band));
    return band;
}

// Takes over `actions`, a single button or a row of them, by making it a child of the card. The
// title is also part of the object name, as in "home.card.Tools", so rewording a title changes the
// name by which the card is found.
QWidget* HomeView::card(const QString& symbol, const QColor& tint, const QString& title, const QString& text,
                        QWidget* actions) {
    auto* surface = new GlassCard(16);
    surface->setObjectName(QStringLiteral("home.card.") + title);
    surface->setMinimumHeight(250);
    surface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    class Tile : public QWidget {
    public:
        Tile(const QString& symbol, QColor tint, QWidget* parent) : QWidget(parent), m_tint(tint) {
            setFixedSize(56, 56);
            auto* l = new QVBoxLayout(this);
            l->setContentsMargins(0, 0, 0, 0);
            // The symbol asks for its colour when it draws, long after this constructor has
            // returned, so the lambda holds its own copy of the tint. It ignores the dark flag:
            // the tint is the same in both modes.
            l->addWidget(new SymbolView(
                             symbol, 30, [tint](bool) { return tint; }, this),
                         0, Qt::AlignCenter);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::withOpacity(m_tint, 0.12));
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }

    private:
        QColor m_tint;
    };
    column->addWidget(new Tile(symbol, tint, surface), 0, Qt::AlignLeft);
    column->addWidget(
        new ToneLabel(title, Tokens::system(20, QFont::DemiBold), ToneLabel::primary(), surface));
    auto* description = new ToneLabel(text, Tokens::system(13), ToneLabel::secondary(), surface);
    description->setWordWrap(true);
    column->addWidget(description);
    // When a short text leaves the card at its minimum height of 250, the slack goes here and the
    // actions stay at the lower edge.
    column->addStretch(1);
    actions->setParent(surface);
    column->addWidget(actions, 0, Qt::AlignLeft);
    return surface;
}

// Gives the same text as GeneralSettingsTab::versionLine(), so a change of format belongs in both.
// Here it is read once, when the footer is built.
QString HomeView::versionText() {
    const std::optional<ConfigDict> info = BundleInfo::main();
    return QStringLiteral("Version ") +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleShortVersionString")) + QStringLiteral(" (") +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleVersion")) + QStringLiteral(")");
}

// The preferred size is the minimum, so the window opens as small as its content permits.
QSize HomeView::sizeHint() const {
    return minimumSizeHint();
}

// heightForWidth() gives -1 for a layout whose height doesn't depend on its width; qMax() then
// falls back on the fixed minimum.
QSize HomeView::minimumSizeHint() const {
    // Wrapped descriptions need their height for the width: a plain size hint
    // would leave them one line tall and cut them.
    return {fixedWidth, qMax(minimumHeight, layout()->heightForWidth(fixedWidth))};
}

// Safe to call repeatedly, and it is called often. The recent rows are rebuilt just when the list
// differs, in content or in order, so a mere change of focus doesn't destroy the row under the
// pointer.
void HomeView::refresh() {
    const QStringList recents = m_documents.recentDocumentPaths();
    if (recents != m_recents) {
        m_recents = recents;
        rebuildRecents();
    }
    m_resumable = PathWindows::ondrel(m_documents);
    if (m_resumable) {
        m_resume->setText(QStringLiteral("Resume ") + windowTitleOf(m_resumable));
        // The title sets the width the button needs, so the layout has to measure it again.
        m_resume->updateGeometry();
        m_resume->show();
    } else {
        m_resume->hide();
    }
}

void HomeView::rebuildRecents() {
    // The heading is an item of this list like the rows, which is why it is made anew below on
    // each rebuild that has something to show.
    LayoutItems::destroy(m_recentList);
    m_recentSection->setVisible(!m_recents.isEmpty());
    if (m_recents.isEmpty())
        return;
    m_recentList->addWidget(new Eyebrow(QStringLiteral("Recent Ondrel projects"), m_recentSection));
    // mid() returns what there is when fewer paths than recentsShown are kept. The controller
    // lists them most recent first, so the oldest are left out.
    for (const QString& path : m_recents.mid(0, recentsShown)) {
        auto* row = new RecentRow(path, m_recentSection);
        // The path is captured by value: the loop's reference is gone by the time a row is
        // clicked.
        connect(row, &QAbstractButton::clicked, this, [this, path] { openRecent(path); });
        m_recentList->addWidget(row);
    }
}

// Nothing is opened here. The flow gets the clicked path and a callback, and openProjectRequested
// carries the path the flow hands to that callback, not the one clicked. If the callback isn't
// called, no request goes out.
void HomeView::openRecent(const QString& path) {
    ProjectServerFlow::openRecent(this, m_connections, path,
                                  [this](const QString& p) { emit openProjectRequested(p); });
}

void HomeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    GlassBackdrop::paint(p, QRectF(rect()), Tokens::isDark(palette()));
    if (m_sheetDue) {
        // Cleared before the call is queued, so a second paint that comes before the sheet opens
        // doesn't queue another.
        m_sheetDue = false;
        // Queued, because a dialog shown from inside a paint event would come up before this frame
        // is finished. The call is dropped if the view is destroyed first.
        QMetaObject::invokeMethod(this, &HomeView::showSheet, Qt::QueuedConnection);
    }
}

// Runs from the event loop after the paint that queued it, so the factory is checked again: it may
// have been taken away since showEvent() saw it.
void HomeView::showSheet() {
    if (!sheetOnAppear())
        return;
    // The factory may decline by returning null. Otherwise the sheet blocks this window alone, and
    // it deletes itself on closing, so no pointer to it is kept.
    if (QDialog* sheet = sheetOnAppear()(window())) {
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
    }
}

// The backdrop is chosen by whether the palette is dark, so a switch between light and dark needs
// a repaint.
void HomeView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

// Refreshes on each showing, since documents and recents may have moved on while the view was
// hidden. What follows the m_appeared check happens once in the view's life, so returning home
// later brings neither the sheet nor the jump to the tools again.
void HomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    if (m_appeared)
        return;
    m_appeared = true;
    // Once the window has drawn its first frame: a sheet mapped before its window lies
    // under it where no window manager keeps it above, and then blocks a window that
    // seems free; and the home window is not kept waiting while the sheet is made.
    m_sheetDue = bool(sheetOnAppear());
    // Queued, so that listeners act after this show event has been handled. Unlike the sheet it
    // doesn't wait for a paint, and both can be due on the same first showing.
    if (Defaults::startIn.value() == QLatin1String("tools")) {
        QMetaObject::invokeMethod(
            this, [this] { emit toolsRequested(); }, Qt::QueuedConnection);
    }
}
