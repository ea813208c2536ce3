#include "tools/maintenance/pages/LogCollectorPage.h"

#include "tools/maintenance/LogCollector.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/StandIn.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString logFileName() {
    return QStringLiteral("LogCollector-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

QWidget* symbolLine(const QString& symbol, QLabel* text, const QColor& tint) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(Symbols::pixmap(symbol, 14, tint, 2.0));
    icon->setFixedSize(16, 16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return line;
}

ToneLabel* helpText(const QString& text) {
    auto* label = new ToneLabel(text, Tokens::help(), ToneLabel::secondary());
    label->setWordWrap(true);
    return label;
}

} // namespace

LogCollectorPage::LogCollectorPage(const ToolContext& context, QWidget* parent)
    : LogCollectorPage(context, std::make_shared<LogCollector>(context.runner()), parent) {}

LogCollectorPage::LogCollectorPage(const ToolContext& context, std::shared_ptr<LogCollector> collector,
                                   QWidget* parent)
    : ToolPage(context, nullptr, parent), m_collector(std::move(collector)) {
    auto* contents = new Card(QStringLiteral("What goes in the zip"));
    auto* list = new QVBoxLayout;
    list->setSpacing(4);
    const QList<std::pair<QString, QString>> items{
        {QStringLiteral("doc.text"), QStringLiteral("install.log, system.log, wifi.log")},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("Platform SSO, device management (any MDM) and Software Update logs")},
        {QStringLiteral("building.2"),
         QStringLiteral("Your management agent's own logs, when one is installed (see below)")},
        {QStringLiteral("info.circle"),
         QStringLiteral("Enrollment, profiles, Bootstrap Token, FileVault, macOS and hardware details")}};
    for (const auto& [symbol, text] : items)
        list->addWidget(symbolLine(symbol, new ToneLabel(text, Tokens::field(), ToneLabel::primary()),
                                   Tokens::systemGray()));
    contents->addContent(list);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(16);
    auto* hoursBox = new QWidget;
    hoursBox->setMaximumWidth(300);
    auto* hoursLayout = new QHBoxLayout(hoursBox);
    hoursLayout->setContentsMargins(0, 0, 0, 0);
    hoursLayout->addWidget(
        new ToneLabel(QStringLiteral("Unified logs from the last"), Tokens::field(), ToneLabel::primary()));
    m_hours = new QComboBox;
    m_hours->setObjectName(QStringLiteral("logCollector.hours"));
    m_hours->addItem(QStringLiteral("1 hour"), 1);
    m_hours->addItem(QStringLiteral("4 hours"), 4);
    m_hours->addItem(QStringLiteral("24 hours"), 24);
    connect(m_hours, &QComboBox::activated, this,
            [this](int index) { m_collector->setHours(m_hours->itemData(index).toInt()); });
    hoursLayout->addWidget(m_hours);
    choices->addWidget(hoursBox, 0, Qt::AlignVCenter);
    m_sysdiagnose = new QCheckBox(QStringLiteral("Include a sysdiagnose"));
    m_sysdiagnose->setObjectName(QStringLiteral("logCollector.sysdiagnose"));
    connect(m_sysdiagnose, &QCheckBox::toggled, this,
            [this](bool on) { m_collector->setIncludeSysdiagnose(on); });
    choices->addWidget(m_sysdiagnose, 0, Qt::AlignVCenter);
    choices->addStretch(1);
    contents->addContent(choices);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    // A hairline that reads as the separator colour on light and dark cards alike.
    divider->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(Tokens::css(Tokens::neutralHairline())));
    contents->addContent(divider);

    const QList<VendorLogs::Vendor>& found = m_collector->detected();
    if (found.isEmpty()) {
        auto* none =
            helpText(QStringLiteral("No management agent found on this Mac. The zip still has Apple's device "
                                    "management log, which covers every MDM."));
        none->setObjectName(QStringLiteral("logCollector.noAgent"));
        contents->addContent(none);
    }
    for (const VendorLogs::Vendor& vendor : found) {
        // The name is bold; both parts are our own table's text.
        auto* label = new ToneLabel(QStringLiteral("<b>") + vendor.name.toHtmlEscaped() +
                                        QStringLiteral("</b> found: ") + vendor.collects.toHtmlEscaped(),
                                    Tokens::field(), ToneLabel::primary());
        label->setTextFormat(Qt::RichText);
        label->setObjectName(QStringLiteral("logCollector.agent"));
        contents->addContent(symbolLine(QStringLiteral("checkmark.circle.fill"), label, Tokens::success()));
    }
    contents->addContent(
        helpText(QStringLiteral("Agent logs are collected for Jamf Pro, Iru (Kandji), Microsoft Intune, "
                                "Mosyle, Addigy and JumpCloud. "
                                "SimpleMDM and Workspace ONE don't publish local log locations; their "
                                "activity is in the device management "
                                "log, and Workspace ONE Hub has Help > Collect & Send Logs.")));
    m_sysdiagnoseNote =
        new ToneLabel(QStringLiteral("A sysdiagnose takes several minutes and adds a few hundred MB. "
                                     "It's what Apple and most MDM vendors' support teams ask for."),
                      Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_sysdiagnoseNote->setWordWrap(true);
    m_sysdiagnoseNote->setObjectName(QStringLiteral("logCollector.sysdiagnoseNote"));
    contents->addContent(m_sysdiagnoseNote);
    addContent(contents);

    auto* run = new Card;
    auto* row = new QHBoxLayout;
    m_collect = new LookButton(QStringLiteral("Collect Logs"), LookButton::Style::prominent);
    m_collect->setObjectName(QStringLiteral("logCollector.collect"));
    connect(m_collect, &QPushButton::clicked, this, [this] { collect(); });
    row->addWidget(m_collect, 0, Qt::AlignVCenter);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(48, 6);
    row->addWidget(m_progress, 0, Qt::AlignVCenter);
    m_elapsed = new ToneLabel(QString(), Tokens::monospaced(11), ToneLabel::secondary());
    m_elapsed->setObjectName(QStringLiteral("logCollector.elapsed"));
    row->addWidget(m_elapsed, 0, Qt::AlignVCenter);
    m_reveal = new LookButton(QStringLiteral("Show in Finder"), LookButton::Style::bordered);
    m_reveal->setObjectName(QStringLiteral("logCollector.reveal"));
    m_reveal->setToolTip(QStringLiteral("Shows the zip in Finder so you can attach it to a ticket."));
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        if (m_collector->zip())
            StandIn::reveal({*m_collector->zip()});
    });
    row->addWidget(m_reveal, 0, Qt::AlignVCenter);
    row->addStretch(1);
    run->addContent(row);
    m_where = helpText(QString());
    m_where->setObjectName(QStringLiteral("logCollector.where"));
    run->addContent(m_where);
    addContent(run);

    m_output = new OutputBox(
        context, {QString(), logFileName(), QStringLiteral("Nothing yet."), QStringLiteral("Log"), false});
    m_output->setObjectName(QStringLiteral("logCollector.log"));
    addContent(m_output);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &LogCollectorPage::tick);
    connect(m_collector.get(), &LogCollector::changed, this, &LogCollectorPage::sync);
    sync();
}

LogCollectorPage::~LogCollectorPage() = default;

void LogCollectorPage::collect() {
    if (m_collector->running())
        return;
    PageTask::run(m_collector, &LogCollector::collect);
}

void LogCollectorPage::tick() {
    if (m_collector->started())
        m_elapsed->setText(LogCollector::elapsedText(std::max<qint64>(
                               0, m_collector->started()->secsTo(QDateTime::currentDateTime()))) +
                           QStringLiteral(" elapsed"));
}

void LogCollectorPage::sync() {
    // Asked again on every change, so the texts follow a Desktop folder made or removed meanwhile.
    const QString destination = m_collector->destination();
    m_collect->setToolTip(QStringLiteral("Gathers the logs into one zip ") + destination +
                          QStringLiteral(". Asks for an admin password once."));
    m_where->setText(QStringLiteral("Asks for an administrator password once. The zip lands ") + destination +
                     u'.');
    const bool running = m_collector->running();
    m_collect->setText(running ? QStringLiteral("Collecting…") : QStringLiteral("Collect Logs"));
    m_collect->setEnabled(!running);
    const bool ticking = running && m_collector->started();
    m_progress->setVisible(ticking);
    m_elapsed->setVisible(ticking);
    if (ticking && !m_timer->isActive()) {
        tick();
        m_timer->start();
    } else if (!ticking) {
        m_timer->stop();
    }
    m_reveal->setVisible(m_collector->zip().has_value() && !running);
    m_sysdiagnoseNote->setVisible(m_collector->includeSysdiagnose());
    m_sysdiagnose->setChecked(m_collector->includeSysdiagnose());
    m_hours->setCurrentIndex(m_hours->findData(m_collector->hours()));
    m_output->setText(m_collector->output());
    m_output->setVisible(!m_collector->output().isEmpty());
}
