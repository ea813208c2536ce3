#include "ToolPalette.h"

#include "PaletteAssistantHeader.h"
#include "PaletteItem.h"
#include "ToolAsk.h"
#include "ToolAssistant.h"
#include "ToolFinder.h"

#include "look/BusySpinner.h"
#include "look/ElidedLabel.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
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

// The floating card: the regular material in a rounded rectangle of radius 16
// with a hairline of black at 15 %.
class PaletteSurface : public QWidget {
public:
    explicit PaletteSurface(QWidget* parent) : QWidget(parent) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(Tokens::shade(0.30));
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
        p.setPen(QPen(Tokens::shade(0.15), 0.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 16, 16);
    }
};

} // namespace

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
    divider->setStyleSheet(QStringLiteral("QFrame { border: none; background: %1; }")
                               .arg(Tokens::css(Tokens::neutralHairline())));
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

    m_header = new PaletteAssistantHeader(content);

    m_empty =
        new ToneLabel(QStringLiteral("No tools match."), Tokens::field(), ToneLabel::secondary(), content);
    m_empty->setObjectName(QStringLiteral("palette.empty"));
    m_empty->setContentsMargins(14, 14, 14, 14);

    m_otherMatches = new ToneLabel(QStringLiteral("OTHER MATCHES"), PaletteAssistantHeader::eyebrowFont(),
                                   ToneLabel::secondary(), content);
    m_otherMatches->setObjectName(QStringLiteral("palette.otherMatches"));
    m_otherMatches->setContentsMargins(10, 8, 10, 4);

    for (Tool tool : Tool::allCases()) {
        auto* item = new PaletteItem(tool, content);
        connect(item, &PaletteItem::pointerOver, this, &ToolPalette::pointerOverRow);
        connect(item, &PaletteItem::clicked, this, &ToolPalette::openRequested);
        m_rows.insert(tool, item);
    }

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
    m_header->present(*m_assistant, m_openWhenAnswered);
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
    for (PaletteItem* row : std::as_const(m_rows))
        row->setVisible(false);
    for (int i = 0; i < rows.size(); ++i) {
        if (!picks.isEmpty() && i == picks.size()) {
            m_otherMatches->setVisible(true);
            m_list->addWidget(m_otherMatches);
        }
        PaletteItem* row = m_rows.value(rows[i]);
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
    p.fillRect(rect(), Tokens::shade(0.16));
}

void ToolPalette::mousePressEvent(QMouseEvent* event) {
    // Only the backdrop reaches here: the card and its rows take their own clicks.
    if (!m_card->geometry().contains(event->position().toPoint()))
        emit closeRequested();
    QWidget::mousePressEvent(event);
}
