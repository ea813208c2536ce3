#include "ProjectWindow.h"

#include "AppCommands.h"
#include "AppMenus.h"
#include "DocumentController.h"
#include "PlumoraDocument.h"
#include "app/PathSwitcher.h"
#include "look/GlassBackdrop.h"
#include "look/ImportResultBanner.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ImportProfileResult.h"

#include "model/ProjectModel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Until the editor fills the window: the path switcher and the project's name.
QWidget* placeholderContent(PlumoraDocument* document, ProjectWindow* window) {
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("project.toolbar"));
    bar->setMovable(false);
    auto* switcher = new PathSwitcher(AppPath::ondrel, bar);
    if (window->commands())
        window->commands()->connectPathSwitcher(switcher);
    bar->addWidget(switcher);
    window->addToolBar(bar);

    auto* body = new GlassBackdrop;
    auto* column = new QVBoxLayout(body);
    auto* name =
        new ToneLabel(document->displayName(), Tokens::system(20, QFont::DemiBold), ToneLabel::primary());
    name->setObjectName(QStringLiteral("project.name"));
    name->setAlignment(Qt::AlignCenter);
    QObject::connect(document, &PlumoraDocument::filePathChanged, name,
                     [name, document] { name->setText(document->displayName()); });
    column->addStretch();
    column->addWidget(name);
    column->addStretch();
    return body;
}
} // namespace

ProjectWindow::ProjectWindow(PlumoraDocument* document, DocumentController* controller, AppCommands* commands,
                             const ContentFactory& makeContent)
    : m_document(document), m_controller(controller), m_commands(commands) {
    setObjectName(QStringLiteral("project"));
    setAttribute(Qt::WA_DeleteOnClose, false); // the controller ends the window with its document
    if (commands)
        AppMenus::install(this, *commands);

    auto* central = new QWidget(this);
    m_column = new QVBoxLayout(central);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QWidget* content = makeContent ? makeContent(document, this) : placeholderContent(document, this);
    content->setMinimumSize(minimumContentSize);
    m_column->addWidget(content, 1);
    setCentralWidget(central);
    resize(defaultSize);
    if (commands)
        commands->decorateWindow(this);

    connect(document, &PlumoraDocument::modifiedChanged, this, &ProjectWindow::updateTitle);
    connect(document, &PlumoraDocument::filePathChanged, this, &ProjectWindow::updateTitle);
    updateTitle();
}

void ProjectWindow::updateTitle() {
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowModified(m_document->isModified());
}

void ProjectWindow::applyImport(const ImportProfileResult& result) {
    ProjectModel& model = m_document->model();
    for (Domain domain : result.orderedDomains())
        model.setConfiguration(domain, result.domains.value(domain));
    const QList<Domain> ordered = result.orderedDomains();
    if (!ordered.isEmpty()) {
        model.setActiveTab(ordered.first() == Domain::setupManager ? ProductTab::setupManager
                                                                   : ProductTab::setupChecklist);
        emit importApplied();
    }
    dismissBanner();
    if (result.failure || !result.warnings.isEmpty()) {
        m_banner = new ImportResultBanner(result, [this] { dismissBanner(); });
        if (m_placeBanner)
            m_placeBanner(m_banner);
        else
            m_column->insertWidget(0, m_banner);
    }
}

void ProjectWindow::dismissBanner() {
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
    if (m_document->isModified()) {
        const auto answer = m_controller->savePrompt ? m_controller->savePrompt(m_document)
                                                     : DocumentController::SaveAnswer::cancel;
        if (answer == DocumentController::SaveAnswer::cancel ||
            (answer == DocumentController::SaveAnswer::save && !m_controller->save(m_document))) {
            event->ignore();
            return;
        }
    }
    event->accept();
    m_controller->discard(m_document);
}
