#include "tools/diagnostics/pages/WiFiRoamTestPage.h"

#include "look/BusySpinner.h"
#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/SegmentedPicker.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Clock.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QAbstractButton>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct Field {
    const char* label;
    const char* placeholder;
    QString WiFiRoam::Details::*member;
};

const Field fields[] = {
    {"Location / walking path", "Lobby to conference room B, 2nd floor", &WiFiRoam::Details::path},
    {"Observed symptom", "Calls drop near the stairwell", &WiFiRoam::Details::symptom},
    {"Source AP (if known)", "Leave blank to use the Mac's BSSID", &WiFiRoam::Details::sourceAP},
    {"Destination AP (if known)", "Leave blank to use the Mac's BSSID", &WiFiRoam::Details::destinationAP},
    {"Wireless team contact", "Who you're coordinating with", &WiFiRoam::Details::wirelessContact},
};

ToneLabel* help(const QString& text) {
    auto* label = new ToneLabel(text, Tokens::help(), ToneLabel::secondary());
    label->setWordWrap(true);
    return label;
}

QString outputFileName() {
    return QStringLiteral("WiFiRoamTest-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

QHBoxLayout* row(int spacing = 8) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

WiFiRoamTestPage::WiFiRoamTestPage(const ToolContext& context, QWidget* parent)
    : WiFiRoamTestPage(context, {}, parent) {}

WiFiRoamTestPage::WiFiRoamTestPage(const ToolContext& context, WiFiRoamRun::Sources sources, QWidget* parent)
    : ToolPage(context, nullptr, parent),
      m_run(std::make_shared<WiFiRoamRun>(context.runner(), context.defaults(), std::move(sources))) {
    addContent(beforeCard());
    addContent(walkCard());
    addContent(sendCard());
    m_output = new OutputBox(
        context, {QString(), outputFileName(), QStringLiteral("Nothing yet."), QStringLiteral("Log"), false});
    m_output->setObjectName(QStringLiteral("wifiroam.output"));
    addContent(m_output);
    contentLayout()->addStretch(1);

    m_timeline = new QTimer(this);
    m_timeline->setSingleShot(true);
    connect(m_timeline, &QTimer::timeout, this, [this] {
        tick();
        scheduleTick();
    });
    connect(m_run.get(), &WiFiRoamRun::changed, this, [this] { sync(); });
    sync();
}

QWidget* WiFiRoamTestPage::beforeCard() {
    auto* card = new Card(QStringLiteral("1. Before the walk"));
    auto* modeRow = row(10);
    modeRow->addWidget(
        new ToneLabel(QStringLiteral("Wi-Fi 6E mode for this run"), Tokens::field(), ToneLabel::primary()));
    QStringList titles;
    for (WiFiRoam::Mode mode : WiFiRoam::allModes())
        titles << WiFiRoam::rawValue(mode);
    m_mode = new SegmentedPicker(titles, SegmentedPicker::Surface::card);
    m_mode->setObjectName(QStringLiteral("wifiroam.mode"));
    m_mode->setCurrent(0);
    connect(m_mode, &SegmentedPicker::chosen, this, [this](int index) {
        WiFiRoam::Details details = m_run->details();
        details.mode = WiFiRoam::allModes().value(index, WiFiRoam::Mode::automatic);
        m_run->setDetails(details);
    });
    modeRow->addWidget(m_mode);
    modeRow->addStretch(1);
    card->addContent(modeRow);
    card->addContent(help(QStringLiteral(
        "Set it on the Mac first: System Settings > Wi-Fi > Details next to the network > Wi-Fi 6E mode. "
        "Run the same walk twice, once Automatic and once Off. The menu only appears on a Wi-Fi 6E or "
        "Wi-Fi 7 network.")));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int line = 0;
    for (const Field& field : fields) {
        const QString label = QString::fromUtf8(field.label);
        auto* name = new ToneLabel(label, Tokens::field(), ToneLabel::secondary());
        name->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        grid->addWidget(name, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("wifiroam.field.") + label);
        edit->setPlaceholderText(QString::fromUtf8(field.placeholder));
        edit->setMinimumWidth(240);
        edit->setMaximumWidth(420);
        const auto member = field.member;
        connect(edit, &QLineEdit::textEdited, this, [this, member](const QString& text) {
            WiFiRoam::Details details = m_run->details();
            details.*member = text;
            m_run->setDetails(details);
        });
        grid->addWidget(edit, line, 1, Qt::AlignLeft);
        m_fields.append(edit);
        ++line;
    }
    grid->setColumnStretch(2, 1);
    card->addContent(grid);
    return card;
}

QWidget* WiFiRoamTestPage::walkCard() {
    auto* card = new Card(QStringLiteral("2. Walk"));

    m_idle = new QWidget;
    auto* idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(10);
    auto* startRow = row();
    m_start = new LookButton(QStringLiteral("Start Test"), LookButton::Style::prominent);
    m_start->setObjectName(QStringLiteral("wifiroam.start"));
    m_start->setToolTip(QStringLiteral(
        "Saves the time, macOS version and current Wi-Fi details, then turns on extra Wi-Fi, EAPOL, DHCP and "
        "DNS logging. Asks for an admin password."));
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (!m_run->running())
            PageTask::run(m_run, &WiFiRoamRun::start);
    });
    startRow->addWidget(m_start);
    m_startSpinner = new BusySpinner(14);
    startRow->addWidget(m_startSpinner);
    startRow->addStretch(1);
    idle->addLayout(startRow);
    idle->addWidget(
        help(QStringLiteral("Extra logging stays on until you stop the test, even if you quit the "
                            "app; it's switched off when you collect or cancel.")));
    card->addContent(m_idle);

    m_active = new QWidget;
    auto* active = new QVBoxLayout(m_active);
    active->setContentsMargins(0, 0, 0, 0);
    active->setSpacing(10);
    auto* elapsedRow = row(10);
    elapsedRow->addWidget(
        new SymbolView(QStringLiteral("figure.walk"), 16, [](bool) { return Tokens::warning(); }));
    m_elapsed = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary());
    m_elapsed->setObjectName(QStringLiteral("wifiroam.elapsed"));
    elapsedRow->addWidget(m_elapsed);
    elapsedRow->addStretch(1);
    active->addLayout(elapsedRow);
    m_atStart = help(QString());
    m_atStart->setObjectName(QStringLiteral("wifiroam.atStart"));
    m_atStart->setTextFormat(Qt::PlainText);
    m_atStart->setTextInteractionFlags(Qt::TextSelectableByMouse);
    active->addWidget(m_atStart);
    active->addWidget(
        help(QStringLiteral("Walk the path now. When the problem happens, or you reach the end, "
                            "click Stop and Collect straight away.")));
    auto* collectRow = row();
    m_collect = new LookButton(QStringLiteral("Stop and Collect"), LookButton::Style::prominent);
    m_collect->setObjectName(QStringLiteral("wifiroam.collect"));
    m_collect->setToolTip(QStringLiteral(
        "Records the end time, saves the Wi-Fi log buffer, runs Wireless Diagnostics and collects the system "
        "logs. Asks for an admin password; takes a few minutes."));
    connect(m_collect, &QPushButton::clicked, this, [this] {
        if (!m_run->collecting())
            PageTask::run(m_run, &WiFiRoamRun::stop);
    });
    collectRow->addWidget(m_collect);
    m_collectSpinner = new BusySpinner(14);
    collectRow->addWidget(m_collectSpinner);
    collectRow->addStretch(1);
    m_cancel = new ConfirmButton(QStringLiteral("Cancel Test"), Tokens::error(), [this] {
        if (!m_run->cancelling())
            PageTask::run(m_run, &WiFiRoamRun::cancel);
    });
    m_cancel->setObjectName(QStringLiteral("wifiroam.cancel"));
    m_cancel->setToolTip(
        QStringLiteral("Stops the test, including a collection that's still running, and turns "
                       "the extra logging off. Second click confirms."));
    collectRow->addWidget(m_cancel);
    active->addLayout(collectRow);
    card->addContent(m_active);
    return card;
}

QWidget* WiFiRoamTestPage::sendCard() {
    auto* card = new Card(QStringLiteral("3. Send to the wireless team"));
    m_noRuns = help(QStringLiteral("No runs yet. Each run is saved in ") + m_run->rootText() + u'.');
    m_noRuns->setObjectName(QStringLiteral("wifiroam.noRuns"));
    card->addContent(m_noRuns);
    m_runsHost = new QWidget;
    m_runRows = new QVBoxLayout(m_runsHost);
    m_runRows->setContentsMargins(0, 0, 0, 0);
    m_runRows->setSpacing(6);
    card->addContent(m_runsHost);
    m_modeWarning =
        new ToneLabel(QStringLiteral("The wireless team asked for one run with 6E Automatic and one "
                                     "with it Off."),
                      Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_modeWarning->setObjectName(QStringLiteral("wifiroam.modeWarning"));
    m_modeWarning->setWordWrap(true);
    card->addContent(m_modeWarning);

    auto* buttons = row();
    m_zip = new LookButton(QStringLiteral("Zip for the Wireless Team"), LookButton::Style::prominent);
    m_zip->setObjectName(QStringLiteral("wifiroam.zip"));
    m_zip->setToolTip(QStringLiteral("Zips the WiFi6E-Test folder, both runs and all their logs, to ") +
                      m_run->zipPlace() + u'.');
    connect(m_zip, &QPushButton::clicked, this, [this] { PageTask::run(m_run, &WiFiRoamRun::zip); });
    buttons->addWidget(m_zip);
    m_showInFinder = new LookButton(QStringLiteral("Show in Finder"), LookButton::Style::bordered);
    m_showInFinder->setObjectName(QStringLiteral("wifiroam.showInFinder"));
    connect(m_showInFinder, &QPushButton::clicked, this, [this] { m_run->showRoot(); });
    buttons->addWidget(m_showInFinder);
    m_status = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_status->setObjectName(QStringLiteral("wifiroam.status"));
    m_status->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_status);
    buttons->addStretch(1);
    card->addContent(buttons);
    return card;
}

void WiFiRoamTestPage::sync() {
    const WiFiRoamRun& run = *m_run;
    const bool active = run.isActive();
    m_mode->setCurrent(int(WiFiRoam::allModes().indexOf(run.details().mode)));
    m_mode->setEnabled(!active);

    m_idle->setVisible(!active);
    m_start->setText(run.running() ? QStringLiteral("Starting…") : QStringLiteral("Start Test"));
    m_start->setEnabled(!run.running());
    m_startSpinner->setVisible(run.running());

    m_active->setVisible(active);
    tick();
    m_atStart->setText(QStringLiteral("At start: ") + run.before().summary());
    m_atStart->setVisible(!run.before().ssid.isEmpty());
    m_collect->setText(run.collecting() ? QStringLiteral("Collecting…") : QStringLiteral("Stop and Collect"));
    m_collect->setEnabled(!run.collecting());
    m_collectSpinner->setVisible(run.collecting());
    m_cancel->setEnabled(!run.cancelling());
    if (active && !m_timeline->isActive())
        scheduleTick();
    else if (!active)
        m_timeline->stop();

    syncRuns();
    m_zip->setEnabled(!run.runs().isEmpty() && !active);
    m_showInFinder->setEnabled(!run.runs().isEmpty());
    m_status->setText(run.status().value_or(QString()));
    m_status->setVisible(run.status().has_value());

    m_output->setText(run.output());
    m_output->setFileName(outputFileName());
    m_output->setVisible(!run.output().isEmpty());
}

void WiFiRoamTestPage::syncRuns() {
    const QList<QUrl>& runs = m_run->runs();
    if (runs != m_shownRuns) {
        m_shownRuns = runs;
        LayoutItems::destroy(m_runRows);
        for (const QUrl& url : runs) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("wifiroam.run"));
            auto* layout = row();
            line->setLayout(layout);
            layout->addWidget(new SymbolView(QStringLiteral("folder"), 14, ToneLabel::secondary()));
            auto* name =
                new ToneLabel(QFileInfo(url.toLocalFile()).fileName(), Tokens::field(), ToneLabel::primary());
            name->setTextFormat(Qt::PlainText);
            layout->addWidget(name);
            layout->addStretch(1);
            m_runRows->addWidget(line);
        }
    }
    bool automatic = false;
    bool off = false;
    for (const QUrl& url : runs) {
        const QString name = QFileInfo(url.toLocalFile()).fileName();
        automatic = automatic || name.endsWith(QStringLiteral("-Automatic"));
        off = off || name.endsWith(QStringLiteral("-Off"));
    }
    m_noRuns->setVisible(runs.isEmpty());
    m_runsHost->setVisible(!runs.isEmpty());
    m_modeWarning->setVisible(!runs.isEmpty() && !(automatic && off));
}

void WiFiRoamTestPage::tick() {
    m_elapsed->setText(WiFiRoamRun::elapsedText(m_run->activeStart(), m_run->activeMode(), Clock::now()));
}

// Ticks fall on whole seconds after the stored start.
void WiFiRoamTestPage::scheduleTick() {
    const double start = m_run->activeStart();
    qint64 wait = 1000;
    if (std::isfinite(start) && std::abs(start) < 1e12) {
        const qint64 sinceStart = Clock::now().toMSecsSinceEpoch() - qint64(std::llround(start * 1000.0));
        wait = 1000 - (((sinceStart % 1000) + 1000) % 1000);
    }
    m_timeline->start(int(wait));
}

void WiFiRoamTestPage::showEvent(QShowEvent* event) {
    ToolPage::showEvent(event);
    m_run->refreshRuns();
    m_run->readBefore();
    sync();
}
