#include "tools/maintenance/pages/MacHealthPage.h"

#include "tools/maintenance/MacHealth.h"

#include "look/Card.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>

namespace {

QString reportFileName() {
    return QStringLiteral("MacHealth-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

} // namespace

MacHealthPage::MacHealthPage(const ToolContext& context, QWidget* parent)
    : MacHealthPage(context, std::make_shared<MacHealth>(context.runner()), parent) {}

MacHealthPage::MacHealthPage(const ToolContext& context, std::shared_ptr<MacHealth> health, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_health(std::move(health)) {
    auto* buttonCard = new Card;
    m_read = new LookButton(QStringLiteral("Read This Mac"), LookButton::Style::prominent);
    m_read->setObjectName(QStringLiteral("macHealth.read"));
    m_read->setToolTip(QStringLiteral("Reads model, serial, macOS, uptime, disk and battery again."));
    connect(m_read, &QPushButton::clicked, this, [this] { read(); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_read);
    buttonRow->addStretch(1);
    buttonCard->addContent(buttonRow);
    addContent(buttonCard);

    m_table = new Card(QStringLiteral("This Mac"));
    m_table->setObjectName(QStringLiteral("macHealth.table"));
    auto* gridHost = new QWidget;
    m_grid = new QGridLayout(gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(1, 1);
    m_table->addContent(gridHost);
    m_notes = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_notes->setObjectName(QStringLiteral("macHealth.notes"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_table->addContent(m_notes);
    addContent(m_table);

    m_output = new OutputBox(context, {QString(), reportFileName(), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Report"), false});
    m_output->setObjectName(QStringLiteral("macHealth.report"));
    addContent(m_output);

    connect(m_health.get(), &MacHealth::changed, this, [this] {
        syncRows();
        syncRunning();
    });
    syncRows();
    syncRunning();
}

MacHealthPage::~MacHealthPage() = default;

void MacHealthPage::read() {
    if (m_health->running())
        return;
    PageTask::run(m_health, &MacHealth::run);
}

void MacHealthPage::showEvent(QShowEvent* event) {
    ToolPage::showEvent(event);
    // Coming back to a page that has been read keeps the old table.
    if (m_health->rows().isEmpty())
        read();
}

void MacHealthPage::syncRows() {
    const QList<MacHealth::Row>& rows = m_health->rows();
    m_notes->setText(m_health->notes().join(QLatin1Char('\n')));
    m_notes->setVisible(!m_health->notes().isEmpty());
    // The values are selectable: the same rows again keep their labels and any selection.
    if (m_rowsShown && m_shownRows == rows) {
        m_output->setText(m_health->text());
        return;
    }
    m_rowsShown = true;
    m_shownRows = rows;
    LayoutItems::destroy(m_grid);
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new ToneLabel(rows[i].first, Tokens::field(), ToneLabel::secondary());
        label->setTextFormat(Qt::PlainText);
        auto* value = new ToneLabel(rows[i].second, Tokens::field(), ToneLabel::primary());
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setObjectName(QStringLiteral("macHealth.value.") + rows[i].first);
        m_grid->addWidget(label, i, 0, Qt::AlignLeft | Qt::AlignTop);
        m_grid->addWidget(value, i, 1, Qt::AlignLeft | Qt::AlignTop);
    }
    m_table->setVisible(!rows.isEmpty());
    m_output->setText(m_health->text());
    m_output->setVisible(!rows.isEmpty());
}

void MacHealthPage::syncRunning() {
    const bool running = m_health->running();
    m_read->setText(running ? QStringLiteral("Reading…") : QStringLiteral("Read This Mac"));
    m_read->setEnabled(!running);
}
