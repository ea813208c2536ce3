#include "tools/jamf/pages/IconUploaderPage.h"

#include "tools/jamf/IconBatch.h"
#include "tools/jamf/IconConnection.h"
#include "tools/jamf/pages/IconConnectionCard.h"

#include "look/Card.h"
#include "look/ElidedLabel.h"
#include "look/LookButton.h"
#include "look/ToggleSwitch.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QDate>
#include <QHBoxLayout>
#include <QProgressBar>

namespace {

QString logFileName() {
    return QStringLiteral("JamfIconUpload-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

// Holds the connection's share; the page's task holds the batch's, so a batch runs to
// its end after the page has gone.
QCoro::Task<void> runBatch(std::shared_ptr<IconBatch> batch, std::shared_ptr<IconConnection> connection) {
    QCoro::Task<void> running = batch->run([connection] { return connection->client(); });
    co_await std::move(running);
}

} // namespace

IconUploaderPage::IconUploaderPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent),
      m_connection(std::make_shared<IconConnection>(context.connections())),
      m_batch(std::make_shared<IconBatch>()) {
    auto* connectionCard = new IconConnectionCard(m_connection);
    addContent(connectionCard);

    auto* icons = new Card(QStringLiteral("Icons"));
    auto* folderRow = new QHBoxLayout;
    m_folder = new ElidedLabel(QStringLiteral("No folder selected"), Tokens::field(), ToneLabel::secondary(),
                               Qt::ElideMiddle);
    m_folder->setObjectName(QStringLiteral("icons.folder"));
    folderRow->addWidget(m_folder, 1, Qt::AlignVCenter);
    auto* choose = new LookButton(QStringLiteral("Choose Folder…"), LookButton::Style::bordered);
    choose->setObjectName(QStringLiteral("icons.chooseFolder"));
    choose->setToolTip(QStringLiteral("Pick the folder that holds your PNG, JPG or GIF icons."));
    connect(choose, &QPushButton::clicked, this, [this, &panels = context.panels()] {
        FilePanels::OpenRequest request;
        request.title = QStringLiteral("Choose Folder");
        request.folders = true;
        const std::optional<QStringList> chosen = panels.open(this, request);
        if (chosen && !chosen->isEmpty())
            m_batch->setFolder(chosen->first());
    });
    folderRow->addWidget(choose, 0, Qt::AlignVCenter);
    icons->addContent(folderRow);
    m_removeWhite = new ToggleSwitch(QStringLiteral("Make white backgrounds transparent"));
    m_removeWhite->setObjectName(QStringLiteral("icons.removeWhite"));
    connect(m_removeWhite, &QAbstractButton::toggled, this, [this](bool on) { m_batch->setRemoveWhite(on); });
    icons->addContent(m_removeWhite);
    auto* note =
        new ToneLabel(QStringLiteral("PNG, JPG and GIF files are fitted into a 512x512 PNG. The API role "
                                     "needs no special privilege for icons."),
                      Tokens::help(), ToneLabel::secondary());
    note->setWordWrap(true);
    icons->addContent(note);
    auto* runRow = new QHBoxLayout;
    m_upload = new LookButton(QStringLiteral("Upload Icons"), LookButton::Style::prominent);
    m_upload->setObjectName(QStringLiteral("icons.upload"));
    m_upload->setToolTip(QStringLiteral(
        "Uploads every icon in the folder to Jamf Pro, six at a time, and "
        "saves a CSV of their URLs to the Desktop, or to your home folder when there is none."));
    connect(m_upload, &QPushButton::clicked, this, &IconUploaderPage::upload);
    runRow->addWidget(m_upload, 0, Qt::AlignVCenter);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("icons.progress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(180);
    runRow->addWidget(m_progress, 0, Qt::AlignVCenter);
    runRow->addStretch(1);
    icons->addContent(runRow);
    addContent(icons);

    m_log = new OutputBox(context, {QString(), logFileName(), QStringLiteral("Nothing yet."),
                                    QStringLiteral("Upload log"), false});
    m_log->setObjectName(QStringLiteral("icons.log"));
    addContent(m_log);

    JamfProConnections& store = context.connections();
    connect(&store, &JamfProConnections::connectionsChanged, this, &IconUploaderPage::sync);
    connect(&store, &JamfProConnections::activeIDChanged, this, &IconUploaderPage::sync);
    connect(m_batch.get(), &IconBatch::changed, this, &IconUploaderPage::sync);
    sync();
}

IconUploaderPage::~IconUploaderPage() = default;

bool IconUploaderPage::canRun() const {
    return m_connection->store().active() && m_batch->folder() && !m_batch->running();
}

void IconUploaderPage::upload() {
    if (canRun())
        PageTask::keep(m_batch, runBatch(m_batch, m_connection));
}

void IconUploaderPage::sync() {
    const IconBatch& b = *m_batch;
    m_folder->setFullText(b.folder().value_or(QStringLiteral("No folder selected")));
    m_upload->setText(b.running() ? QStringLiteral("Uploading…") : QStringLiteral("Upload Icons"));
    m_upload->setEnabled(canRun());
    m_progress->setVisible(b.running());
    m_progress->setValue(int(b.progress() * 1000));
    m_log->setText(b.log());
}
