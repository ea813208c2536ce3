#include "ScratchpadView.h"

#include "PanelSurface.h"
#include "Scratchpad.h"
#include "ShortTime.h"

#include "look/ConfirmButton.h"
#include "look/ElidedLabel.h"
#include "look/Eyebrow.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int listMaximumHeight = 260;

// The primary colour at 6 % in a rounded rectangle, with a hairline border.
void paintSoftFill(QPainter& p, const QRectF& rect, qreal radius, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? Tokens::onFill(0.06) : Tokens::shade(0.06));
    p.drawRoundedRect(rect, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
    p.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    p.restore();
}

class SoftWell : public QWidget {
public:
    SoftWell(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintSoftFill(p, QRectF(rect()), m_radius, Tokens::isDark(palette()));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            update();
        QWidget::changeEvent(event);
    }

private:
    qreal m_radius;
};

LookButton* iconButton(const QString& symbol, const QString& id, const QString& help, QWidget* parent) {
    auto* button = new LookButton(QString(), LookButton::Style::plain, LookButton::Size::regular, parent);
    button->setObjectName(id);
    button->setSymbol(symbol);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

ScratchpadView::ScratchpadView(Scratchpad& pad, QWidget* parent) : QWidget(parent), m_pad(pad) {
    setObjectName(QStringLiteral("scratchpad"));
    setFixedWidth(panelWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 14, 14, 14);
    root->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(QStringLiteral("Scratchpad"), Tokens::system(15, QFont::DemiBold),
                                    ToneLabel::primary(), this));
    header->addStretch(1);
    m_clear = new ConfirmButton(
        QStringLiteral("Clear"), Tokens::error(), [this] { m_pad.clear(); }, this);
    m_clear->setObjectName(QStringLiteral("scratch.clear"));
    m_clear->setControlSize(LookButton::Size::small);
    m_clear->setToolTip(QStringLiteral("Deletes the saved outputs and notes. Second click confirms."));
    header->addWidget(m_clear);
    root->addLayout(header);

    m_problem = new ToneLabel(QString(), Tokens::system(12), ToneLabel::fixed(Tokens::error()), this);
    m_problem->setObjectName(QStringLiteral("scratch.saveProblem"));
    m_problem->setWordWrap(true);
    root->addWidget(m_problem);

    auto* recent = new QVBoxLayout;
    recent->setSpacing(6);
    recent->addWidget(new Eyebrow(QStringLiteral("Recent outputs"), this));
    m_hint = new ToneLabel(
        QStringLiteral("Reports and logs you save from a tool land here. They stay until you clear them."),
        Tokens::system(12), ToneLabel::tertiary(), this);
    m_hint->setObjectName(QStringLiteral("scratch.hint"));
    m_hint->setWordWrap(true);
    recent->addWidget(m_hint);
    m_list = plainScrollArea(this);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    m_list->setWidget(rows);
    rows->setAutoFillBackground(false);
    recent->addWidget(m_list);
    root->addLayout(recent);

    auto* notes = new QVBoxLayout;
    notes->setSpacing(6);
    notes->addWidget(new Eyebrow(QStringLiteral("Notes"), this));
    auto* well = new SoftWell(8, this);
    auto* wellLayout = new QVBoxLayout(well);
    wellLayout->setContentsMargins(6, 6, 6, 6);
    m_notes = new QPlainTextEdit(well);
    m_notes->setObjectName(QStringLiteral("scratch.notes"));
    m_notes->setFont(Tokens::system(12));
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->viewport()->setAutoFillBackground(false);
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_notes->setPlaceholderText(QStringLiteral("Serials, error text, what you tried…"));
    m_notes->setPlainText(m_pad.notes());
    wellLayout->addWidget(m_notes);
    notes->addWidget(well, 1);
    root->addLayout(notes, 1);

    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_pad.setNotes(m_notes->toPlainText()); });
    connect(&m_pad, &Scratchpad::changed, this, [this] {
        // Only a change made elsewhere (Clear) is copied in, so typing keeps its cursor.
        if (m_notes->toPlainText() != m_pad.notes())
            m_notes->setPlainText(m_pad.notes());
        // Typing in the notes leaves the rows as they are.
        if (m_pad.outputs() != m_shownOutputs)
            rebuildRows();
        refreshClear();
        refreshProblem();
    });
    rebuildRows();
    refreshProblem();
}

void ScratchpadView::rebuildRows() {
    m_shownOutputs = m_pad.outputs();
    // A row may be the one whose button is being clicked: it leaves the panel
    // now and is deleted once that click is over.
    LayoutItems::clear(m_rows);
    QWidget* rows = m_list->widget();
    for (const ScratchOutput& output : m_pad.outputs()) {
        auto* row = new SoftWell(9, rows);
        row->setObjectName(QStringLiteral("scratch.output"));
        row->setAccessibleName(output.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(8);
        line->addWidget(new SymbolView(
            QStringLiteral("doc.text"), 14, [](bool dark) { return Tokens::secondaryText(dark); }, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = new ElidedLabel(output.name, Tokens::system(12, QFont::Medium), ToneLabel::primary(),
                                     Qt::ElideMiddle, row);
        name->setObjectName(QStringLiteral("scratch.name"));
        texts->addWidget(name);
        const QString when = ShortTime::text(output.savedAt);
        auto* from = new ElidedLabel(output.from + QStringLiteral(" · ") + when, Tokens::system(11),
                                     ToneLabel::secondary(), Qt::ElideRight, row);
        from->setObjectName(QStringLiteral("scratch.from"));
        texts->addWidget(from);
        line->addLayout(texts, 1);
        line->addSpacing(4);
        const QString id = output.id;
        LookButton* copyButton =
            iconButton(id == m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                       QStringLiteral("scratch.copy"), QStringLiteral("Copy this output"), row);
        copyButton->setTint(Tokens::secondaryText(Tokens::isDark(palette())));
        connect(copyButton, &QPushButton::clicked, this, [this, id] { copy(id); });
        line->addWidget(copyButton);
        LookButton* remove = iconButton(QStringLiteral("xmark"), QStringLiteral("scratch.remove"),
                                        QStringLiteral("Remove from the Scratchpad"), row);
        remove->setTint(Tokens::tertiaryText(Tokens::isDark(palette())));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_pad.remove(id); });
        line->addWidget(remove);
        m_rows->addWidget(row);
        // Shown now, not when the layout gets round to it: a row not yet shown counts
        // for nothing in the height measured below.
        row->show();
    }
    m_rows->addStretch(1);
    m_hint->setVisible(m_pad.outputs().isEmpty());
    // As tall as its rows, up to 260 points; beyond that the list scrolls.
    m_list->setFixedHeight(std::min(listMaximumHeight, rows->sizeHint().height()));
    refreshClear();
}

void ScratchpadView::refreshClear() {
    m_clear->setEnabled(!m_pad.outputs().isEmpty() || !m_pad.notes().isEmpty());
}

void ScratchpadView::refreshProblem() {
    const QString& problem = m_pad.saveProblem();
    m_problem->setText(problem.isEmpty() ? QString()
                                         : QStringLiteral("Couldn't save the Scratchpad: ") + problem);
    m_problem->setVisible(!problem.isEmpty());
}

void ScratchpadView::copy(const QString& id) {
    for (const ScratchOutput& output : m_pad.outputs()) {
        if (output.id != id)
            continue;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(output.text);
        if (m_copied != id) {
            m_copied = id;
            rebuildRows();
        }
        return;
    }
}

void ScratchpadView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PanelSurface::paint(p, QRectF(rect()), Tokens::isDark(palette()), Qt::LeftEdge);
}
