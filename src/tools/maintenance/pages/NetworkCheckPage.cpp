#include "tools/maintenance/pages/NetworkCheckPage.h"

#include "tools/maintenance/NetworkCheck.h"

#include "look/Card.h"
#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProConnections.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString reportFileName() {
    return QStringLiteral("NetworkCheck-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

QWidget* pendingMark() {
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, 6);
    bar->setObjectName(QStringLiteral("network.pending"));
    return bar;
}

QWidget* settledMark(const NetworkProbe::Outcome& outcome) {
    auto* badge = outcome.ok
                      ? new KindBadge(NetworkCheck::milliseconds(outcome.seconds) + QStringLiteral(" ms"),
                                      Tokens::success())
                      : new KindBadge(QStringLiteral("Failed"), Tokens::error());
    badge->setObjectName(QStringLiteral("network.badge"));
    return badge;
}

} // namespace

NetworkCheckPage::NetworkCheckPage(const ToolContext& context, QWidget* parent)
    : NetworkCheckPage(context,
                       std::make_shared<NetworkCheck>(context.runner(), context.services().networkProbe,
                                                      [context]() -> std::optional<QString> {
                                                          const auto active = context.connections().active();
                                                          if (!active)
                                                              return std::nullopt;
                                                          return active->serverURL;
                                                      }),
                       parent) {}

NetworkCheckPage::NetworkCheckPage(const ToolContext& context, std::shared_ptr<NetworkCheck> check,
                                   QWidget* parent)
    : ToolPage(context, nullptr, parent), m_check(std::move(check)) {
    auto* top = new Card;
    auto* line = new QHBoxLayout;
    m_server = new QLineEdit;
    m_server->setObjectName(QStringLiteral("network.server"));
    m_server->setPlaceholderText(QStringLiteral("Device management server URL (optional)"));
    m_server->setMaximumWidth(360);
    m_server->setToolTip(QStringLiteral("Your MDM's server, for example Jamf Pro, Iru (Kandji), Mosyle, "
                                        "Intune or Workspace ONE. Filled in from "
                                        "this Mac's enrollment when it can be read."));
    connect(m_server, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_check->setServerURL(text); });
    line->addWidget(m_server, 1);
    m_run = new LookButton(QStringLiteral("Run Check"), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("network.run"));
    m_run->setToolTip(
        QStringLiteral("Tests connections to your device management server and Apple's enrollment, "
                       "update and push servers. Changes nothing."));
    connect(m_run, &QPushButton::clicked, this, [this] { runCheck(); });
    line->addWidget(m_run, 0, Qt::AlignVCenter);
    line->addStretch(0);
    top->addContent(line);
    auto* help =
        new ToneLabel(QStringLiteral("Opens a TCP connection to each host Apple lists for enrollment, "
                                     "updates and push. Port 5223 is the one firewalls most often block."),
                      Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    top->addContent(help);
    addContent(top);

    m_results = new Card(QStringLiteral("Results"));
    m_results->setObjectName(QStringLiteral("network.results"));
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_results->addContent(rowsHost);
    addContent(m_results);

    m_output = new OutputBox(context, {QString(), reportFileName(), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Report"), false});
    m_output->setObjectName(QStringLiteral("network.report"));
    addContent(m_output);

    connect(m_check.get(), &NetworkCheck::changed, this, &NetworkCheckPage::sync);
    sync();
}

NetworkCheckPage::~NetworkCheckPage() = default;

void NetworkCheckPage::showEvent(QShowEvent* event) {
    ToolPage::showEvent(event);
    PageTask::run(m_check, &NetworkCheck::fill);
}

void NetworkCheckPage::runCheck() {
    if (m_check->running())
        return;
    PageTask::run(m_check, &NetworkCheck::run);
}

void NetworkCheckPage::rebuildRows() {
    LayoutItems::destroy(m_rows);
    m_marks.clear();
    const QList<NetworkCheck::Target>& targets = m_check->targets();
    for (const NetworkCheck::Target& target : targets) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("network.row"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 6, 0, 6);
        auto* labels = new QVBoxLayout;
        labels->setSpacing(1);
        auto* title = new ToneLabel(target.id(), Tokens::rowTitle(), ToneLabel::primary());
        title->setTextFormat(Qt::PlainText);
        auto* group = new ToneLabel(target.group, Tokens::rowSubtitle(), ToneLabel::secondary());
        labels->addWidget(title);
        labels->addWidget(group);
        layout->addLayout(labels);
        layout->addStretch(1);
        QWidget* mark = target.result ? settledMark(*target.result) : pendingMark();
        layout->addWidget(mark, 0, Qt::AlignVCenter);
        m_marks.append(mark);
        m_rows->addWidget(row);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::NoFrame);
        divider->setFixedHeight(1);
        // A hairline that reads as the separator colour on light and dark cards alike.
        divider->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(Tokens::css(Tokens::neutralHairline())));
        m_rows->addWidget(divider);
    }
    m_results->setVisible(!targets.isEmpty());
    m_output->setVisible(!targets.isEmpty());
}

void NetworkCheckPage::sync() {
    if (m_server->text() != m_check->serverURL())
        m_server->setText(m_check->serverURL());
    syncRunning();
    syncRows();
}

void NetworkCheckPage::syncRows() {
    const QList<NetworkCheck::Target>& targets = m_check->targets();
    if (m_rowsShown && targets == m_shownTargets)
        return;
    const auto sameHosts = [&] {
        return std::equal(targets.begin(), targets.end(), m_shownTargets.begin(), m_shownTargets.end(),
                          [](const NetworkCheck::Target& a, const NetworkCheck::Target& b) {
                              return a.group == b.group && a.host == b.host && a.port == b.port;
                          });
    };
    // A settled probe changes only its row's mark: the rows stay as they are.
    if (m_rowsShown && sameHosts()) {
        for (qsizetype i = 0; i < targets.size(); ++i)
            if (targets[i].result != m_shownTargets[i].result)
                replaceMark(i, targets[i]);
    } else {
        rebuildRows();
    }
    m_shownTargets = targets;
    m_rowsShown = true;
    m_output->setText(m_check->text());
}

void NetworkCheckPage::replaceMark(qsizetype index, const NetworkCheck::Target& target) {
    QWidget* old = m_marks[index];
    QWidget* mark = target.result ? settledMark(*target.result) : pendingMark();
    // The layout hands back the old mark's item, which is ours to free.
    delete old->parentWidget()->layout()->replaceWidget(old, mark);
    delete old;
    m_marks[index] = mark;
}

void NetworkCheckPage::syncRunning() {
    const bool running = m_check->running();
    m_run->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Run Check"));
    m_run->setEnabled(!running);
}
