#include "ToolPalette.h"

#include "ToolAsk.h"
#include "ToolAssistant.h"
#include "ToolFinder.h"

#include "look/BusySpinner.h"
#include "look/ElidedLabel.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/Scheduler.h"

#include <QCursor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int cardTop = 72;

QColor systemPurple(bool dark) {
    return dark ? QColor(0xBF, 0x5A, 0xF2) : QColor(0xAF, 0x52, 0xDE);
}

QColor white(double opacity) {
    return QColor(255, 255, 255, qRound(255 * opacity));
}

QFont eyebrowFont() {
    QFont font = Tokens::eyebrow();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

// The floating card: the regular material in a rounded rectangle of radius 16
// with a hairline of black at 15 %.
class PaletteSurface : public QWidget {
public:
    explicit PaletteSurface(QWidget* parent) : QWidget(parent) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.30)));
        shadow->setBlurRadius(70);
        shadow->setOffset(0, 15);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        p.setPen(Qt::NoPen);
        // Without the system's blur a see-through card lets the page behind
        // show through its text: the material is drawn all but opaque.
        p.setBrush(Tokens::withOpacity(Tokens::panelBackground(dark), 0.97));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, qRound(255 * 0.15)), 0.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 16, 16);
    }
};

} // namespace

// One tool of the list: its icon, title and blurb (or the assistant's reason),
// and its group; the accent behind it while highlighted.
class ToolPalette::Row : public QWidget {
public:
    Row(Tool tool, ToolPalette* palette, QWidget* parent)
        : QWidget(parent), m_tool(tool), m_palette(palette) {
        setObjectName(QStringLiteral("palette.") + tool.rawValue());
        setAccessibleName(tool.title());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(10);
        m_icon = new SymbolView(tool.symbol(), 14, {}, this);
        m_icon->setFixedSize(26, 26);
        row->addWidget(m_icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_title = new ElidedLabel(tool.title(), Tokens::system(13, QFont::Medium), {}, Qt::ElideRight, this);
        texts->addWidget(m_title);
        m_blurb = new ElidedLabel(tool.blurb(), Tokens::system(11), {}, Qt::ElideRight, this);
        texts->addWidget(m_blurb);
        m_reason = new ToneLabel(QString(), Tokens::system(11), {}, this);
        m_reason->setObjectName(QStringLiteral("palette.reason"));
        m_reason->setWordWrap(true);
        m_reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_reason);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        m_group = new ToneLabel(tool.group().title(), Tokens::system(11), {}, this);
        m_group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(m_group);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        present(-1, false, QString());
    }

    Tool tool() const { return m_tool; }
    bool isHighlighted() const { return m_highlighted; }
    QString reason() const { return m_reason->isVisible() ? m_reason->text() : QString(); }

    void present(int index, bool highlighted, const QString& reason) {
        m_index = index;
        m_highlighted = highlighted;
        m_reason->setText(reason);
        m_reason->setVisible(!reason.isEmpty());
        m_blurb->setVisible(reason.isEmpty());
        applyColors();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        p.setPen(Qt::NoPen);
        if (m_highlighted) {
            p.setBrush(Tokens::accent(dark));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QRectF icon = QRectF(m_icon->geometry());
        p.setBrush(m_highlighted ? white(0.20) : Tokens::withOpacity(Tokens::toolIcon(dark), 0.14));
        p.drawRoundedRect(icon, 7, 7);
    }
    void enterEvent(QEnterEvent* event) override {
        m_palette->pointerOverRow(m_index, QCursor::pos());
        QWidget::enterEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        m_palette->pointerOverRow(m_index, QCursor::pos());
        QWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit m_palette->openRequested(m_tool);
        QWidget::mouseReleaseEvent(event);
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyColors();
    }

private:
    void applyColors() {
        const bool h = m_highlighted;
        m_icon->setColor([h](bool dark) { return h ? QColor(Qt::white) : Tokens::toolIcon(dark); });
        m_title->setColor([h](bool dark) { return h ? QColor(Qt::white) : Tokens::ink(dark); });
        m_blurb->setColor(
            [h](bool dark) { return Tokens::withOpacity(h ? QColor(Qt::white) : Tokens::ink(dark), 0.70); });
        m_reason->setColor(
            [h](bool dark) { return Tokens::withOpacity(h ? QColor(Qt::white) : Tokens::ink(dark), 0.80); });
        m_group->setColor([h](bool dark) { return h ? white(0.80) : Tokens::secondaryText(dark); });
    }

    Tool m_tool;
    ToolPalette* m_palette;
    int m_index = -1;
    bool m_highlighted = false;
    SymbolView* m_icon;
    ElidedLabel* m_title;
    ElidedLabel* m_blurb;
    ToneLabel* m_reason;
    ToneLabel* m_group;
};

ToolPalette::ToolPalette(const QList<Tool>& favorites, LanguageModel& model, QWidget* parent)
    : QWidget(parent), m_favorites(favorites), m_model(model), m_assistant(new ToolAssistant(model, this)),
      m_lastMouse(QCursor::pos()) {
    setObjectName(QStringLiteral("palette.scrim"));
    setAccessibleName(QStringLiteral("Close the palette"));

    m_card = new PaletteSurface(this);
    m_card->setObjectName(QStringLiteral("palette.card"));
    m_card->setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* search = new QWidget(m_card);
    search->setFixedHeight(52);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->setSpacing(10);
    searchRow->addWidget(new SymbolView(
        QStringLiteral("magnifyingglass"), 18, [](bool dark) { return Tokens::secondaryText(dark); },
        search));
    m_field = new QLineEdit(search);
    m_field->setObjectName(QStringLiteral("palette.field"));
    m_field->setPlaceholderText(QStringLiteral("Search tools"));
    m_field->setFrame(false);
    m_field->setFont(Tokens::system(19));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->installEventFilter(this);
    searchRow->addWidget(m_field, 1);
    searchRow->addWidget(
        new ToneLabel(QStringLiteral("esc"), Tokens::system(11), ToneLabel::tertiary(), search));
    column->addWidget(search);

    auto* divider = new QFrame(m_card);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame { border: none; background: rgba(128, 128, 128, 60); }"));
    column->addWidget(divider);

    m_scroll = plainScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("palette.list"));
    auto* content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(6, 6, 6, 6);
    m_list->setSpacing(0);
    m_list->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll);

    m_header = new QWidget(content);
    m_header->setObjectName(QStringLiteral("palette.assistant"));
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(10, 8, 10, 8);
    headerRow->setSpacing(6);
    headerRow->addWidget(new SymbolView(QStringLiteral("sparkles"), 12, &systemPurple, m_header));
    m_headerText = new ToneLabel(QString(), Tokens::system(11), ToneLabel::secondary(), m_header);
    m_headerText->setObjectName(QStringLiteral("palette.assistant.text"));
    headerRow->addWidget(m_headerText);
    m_headerSpinner = new BusySpinner(11, m_header);
    headerRow->addWidget(m_headerSpinner);
    headerRow->addStretch(1);

    m_empty =
        new ToneLabel(QStringLiteral("No tools match."), Tokens::field(), ToneLabel::secondary(), content);
    m_empty->setObjectName(QStringLiteral("palette.empty"));
    m_empty->setContentsMargins(14, 14, 14, 14);

    m_otherMatches =
        new ToneLabel(QStringLiteral("OTHER MATCHES"), eyebrowFont(), ToneLabel::secondary(), content);
    m_otherMatches->setObjectName(QStringLiteral("palette.otherMatches"));
    m_otherMatches->setContentsMargins(10, 8, 10, 4);

    for (Tool tool : Tool::allCases())
        m_rows.insert(tool, new Row(tool, this, content));

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        queryChanged();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &ToolPalette::submit);
    connect(m_assistant, &ToolAssistant::stateChanged, this, &ToolPalette::assistantChanged);

    // The first run of the query task returns the fresh assistant to its start.
    m_assistant->reset();
    // Ready the model shortly after coming on screen, so the first answer is quicker;
    // nothing is prepared for a palette that has closed by then.
    Scheduler::after(prepareDelayMs, this, [this] { m_assistant->prepare(); });
    refresh();
    placeCard();
    m_field->setFocus();
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

ToolPalette::~ToolPalette() = default;

bool ToolPalette::isPlainLanguage() const {
    return ToolAsk::isPlainLanguage(m_query);
}

QList<std::pair<Tool, QString>> ToolPalette::suggestions() const {
    QList<std::pair<Tool, QString>> list;
    if (m_assistant->state().kind == ToolAssistant::State::answered)
        for (const ToolAssistant::Suggestion& suggestion : m_assistant->state().suggestions)
            list.append({suggestion.tool, suggestion.reason});
    return list;
}

QList<Tool> ToolPalette::results() const {
    QList<Tool> list;
    for (const auto& [tool, reason] : suggestions())
        list.append(tool);
    for (Tool tool : ToolFinder::results(m_query, m_favorites))
        if (!list.contains(tool))
            list.append(tool);
    return list;
}

int ToolPalette::listHeight(int suggestions, int rows, bool plainLanguage) {
    return std::min(440, 16 * suggestions + 45 * std::max(rows, 1) + (plainLanguage ? 40 : 0) +
                             (suggestions > 0 ? 36 : 12));
}

int ToolPalette::listHeight() const {
    return listHeight(int(suggestions().size()), int(results().size()), isPlainLanguage());
}

void ToolPalette::queryChanged() {
    // A question for the assistant highlights nothing until it answers.
    m_selected = isPlainLanguage() && !m_assistant->unavailableReason() ? -1 : 0;
    askLater();
    refresh();
}

void ToolPalette::askLater() {
    const quint64 generation = ++m_askGeneration;
    if (!isPlainLanguage()) {
        // The picks go as soon as the text stops reading as plain language.
        m_assistant->reset();
        return;
    }
    // Asked only once typing has paused; a newer keystroke makes this run void.
    Scheduler::after(askDelayMs, this, [this, generation] {
        if (generation == m_askGeneration)
            m_assistant->ask(m_query);
    });
}

void ToolPalette::assistantChanged() {
    const ToolAssistant::State& state = m_assistant->state();
    if (state.kind == ToolAssistant::State::answered) {
        if (m_openWhenAnswered && !state.suggestions.isEmpty()) {
            emit openRequested(state.suggestions.first().tool);
            return;
        }
        if (m_selected < 0)
            m_selected = 0;
    }
    refresh();
}

void ToolPalette::submit() {
    const QList<Tool> rows = results();
    if (m_selected >= 0 && m_selected < rows.size()) {
        emit openRequested(rows.at(m_selected));
        return;
    }
    if (m_assistant->state().kind == ToolAssistant::State::thinking) {
        m_openWhenAnswered = true;
        refreshHeader();
        return;
    }
    if (!rows.isEmpty())
        emit openRequested(rows.first());
}

void ToolPalette::moveSelection(int step) {
    const int n = int(results().size());
    if (step > 0)
        setSelected(n == 0 ? -1 : std::min(m_selected + 1, n - 1));
    else
        setSelected(std::max(m_selected - 1, 0));
}

void ToolPalette::setSelected(int index) {
    if (index == m_selected)
        return;
    m_selected = index;
    refresh();
}

void ToolPalette::pointerOverRow(int index, const QPoint& position) {
    // The list moved under a pointer that stayed still: that is no choice.
    if (index < 0 || position == m_lastMouse)
        return;
    m_lastMouse = position;
    setSelected(index);
}

void ToolPalette::refreshHeader() {
    const ToolAssistant::State& state = m_assistant->state();
    QString text;
    QFont font = Tokens::system(11);
    switch (state.kind) {
    case ToolAssistant::State::thinking:
        text = m_openWhenAnswered
                   ? QStringLiteral("Asking Apple Intelligence… opening its top pick when it answers")
                   : QStringLiteral("Asking Apple Intelligence… press Return to open its top pick");
        break;
    case ToolAssistant::State::answered:
        text = QStringLiteral("SUGGESTED BY APPLE INTELLIGENCE");
        font = eyebrowFont();
        break;
    case ToolAssistant::State::failed:
        text = state.message;
        break;
    case ToolAssistant::State::idle:
        text = m_assistant->unavailableReason().value_or(
            QStringLiteral("Describe the problem; Apple Intelligence will suggest tools."));
        break;
    }
    m_headerText->setFont(font);
    m_headerText->setText(text);
    m_headerSpinner->setVisible(state.kind == ToolAssistant::State::thinking);
}

void ToolPalette::refresh() {
    const QList<std::pair<Tool, QString>> picks = suggestions();
    const QList<Tool> rows = results();
    const bool plain = isPlainLanguage();
    // The layout's items are ours to free; the widgets stay and are added again below.
    while (QLayoutItem* item = m_list->takeAt(0))
        delete item;
    m_header->setVisible(plain);
    if (plain) {
        refreshHeader();
        m_list->addWidget(m_header);
    }
    m_empty->setVisible(rows.isEmpty());
    if (rows.isEmpty())
        m_list->addWidget(m_empty);
    m_otherMatches->setVisible(false);
    for (Row* row : std::as_const(m_rows))
        row->setVisible(false);
    for (int i = 0; i < rows.size(); ++i) {
        if (!picks.isEmpty() && i == picks.size()) {
            m_otherMatches->setVisible(true);
            m_list->addWidget(m_otherMatches);
        }
        Row* row = m_rows.value(rows[i]);
        QString reason;
        for (const auto& [tool, why] : picks)
            if (tool == rows[i]) {
                reason = why;
                break;
            }
        row->present(i, i == m_selected, reason);
        row->setVisible(true);
        m_list->addWidget(row);
    }
    m_scroll->setFixedHeight(listHeight(int(picks.size()), int(rows.size()), plain));
    m_card->adjustSize();
    if (m_selected >= 0 && m_selected < rows.size()) {
        m_scroll->widget()->adjustSize();
        m_scroll->ensureWidgetVisible(m_rows.value(rows[m_selected]), 0, 0);
    }
}

bool ToolPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            moveSelection(1);
            return true;
        case Qt::Key_Up:
            moveSelection(-1);
            return true;
        case Qt::Key_Escape:
            emit closeRequested();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolPalette::placeCard() {
    m_card->move((width() - m_card->width()) / 2, cardTop);
}

void ToolPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void ToolPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.16)));
}

void ToolPalette::mousePressEvent(QMouseEvent* event) {
    // Only the backdrop reaches here: the card and its rows take their own clicks.
    if (!m_card->geometry().contains(event->position().toPoint()))
        emit closeRequested();
    QWidget::mousePressEvent(event);
}
