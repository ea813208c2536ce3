#include "tools/maintenance/pages/ScriptRunnerPage.h"

#include "tools/maintenance/ScriptRunner.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/LookButton.h"
#include "look/ProgressSpinner.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/StandIn.h"
#include "toolkit/FilePanels.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The editor's well: the card background in a rounded rectangle (radius 6) with
// a hairline border inside it; the text sits on it 8 points in.
class EditorWell : public QWidget {
public:
    explicit EditorWell(QWidget* child) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(child);
        setMinimumHeight(220);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const bool dark = Tokens::isDark(palette());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF outer = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        shape.addRoundedRect(outer, 6, 6);
        p.fillPath(shape, Tokens::cardBackground(dark));
        p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
        p.drawPath(shape);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            update();
        QWidget::changeEvent(event);
    }
};

ToneLabel* helpLine(const QString& text) {
    auto* label = new ToneLabel(text, Tokens::help(), ToneLabel::secondary());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

LookButton* bordered(const QString& title, const QString& help) {
    auto* button = new LookButton(title, LookButton::Style::bordered);
    button->setToolTip(help);
    return button;
}

} // namespace

ScriptRunnerPage::ScriptRunnerPage(const ToolContext& context, QWidget* parent)
    : ScriptRunnerPage(context, std::make_shared<ScriptRunner>(context.runner()), parent) {}

ScriptRunnerPage::ScriptRunnerPage(const ToolContext& context, std::shared_ptr<ScriptRunner> runner,
                                   QWidget* parent)
    : ToolPage(context, nullptr, parent), m_runner(std::move(runner)) {
    auto* script = new Card(QStringLiteral("Script"));
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("scriptRunner.name"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setMaximumWidth(240);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_runner->setName(text); });
    top->addWidget(m_name, 1, Qt::AlignVCenter);
    auto* library = new LookButton(QStringLiteral("Library"), LookButton::Style::bordered);
    library->setObjectName(QStringLiteral("scriptRunner.library"));
    m_libraryMenu = new QMenu(library);
    library->setMenu(m_libraryMenu);
    top->addWidget(library, 0, Qt::AlignVCenter);
    auto* open =
        bordered(QStringLiteral("Open File…"), QStringLiteral("Load a script file into the editor."));
    open->setObjectName(QStringLiteral("scriptRunner.open"));
    connect(open, &QPushButton::clicked, this, [this, &panels = context.panels()] {
        FilePanels::OpenRequest request;
        request.title = QStringLiteral("Open Script");
        const std::optional<QStringList> chosen = panels.open(this, request);
        if (chosen && !chosen->isEmpty())
            m_runner->load(chosen->first());
    });
    top->addWidget(open, 0, Qt::AlignVCenter);
    auto* save = bordered(QStringLiteral("Save to Library"),
                          QStringLiteral("Saves this script to the library so you can pick it next time."));
    save->setObjectName(QStringLiteral("scriptRunner.save"));
    connect(save, &QPushButton::clicked, this, [this] { m_runner->save(); });
    top->addWidget(save, 0, Qt::AlignVCenter);
    m_status = helpLine(QString());
    m_status->setObjectName(QStringLiteral("scriptRunner.status"));
    m_status->setWordWrap(false);
    top->addWidget(m_status, 0, Qt::AlignVCenter);
    top->addStretch(1);
    script->addContent(top);

    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("scriptRunner.editor"));
    m_editor->setFont(Tokens::mono());
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->setTabStopDistance(QFontMetricsF(Tokens::mono()).horizontalAdvance(QLatin1Char(' ')) * 4);
    m_editor->setPlainText(m_runner->source());
    connect(m_editor, &QPlainTextEdit::textChanged, this,
            [this] { m_runner->setSource(m_editor->toPlainText()); });
    script->addContent(new EditorWell(m_editor));
    script->addContent(
        helpLine(QStringLiteral("The shebang line picks the interpreter. Without one it runs in zsh.")));
    addContent(script);

    auto* runCard = new Card(QStringLiteral("Run"));
    runCard->setToolTip(QStringLiteral("Runs the script as you. Output and exit code appear below."));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    m_asRoot = new QCheckBox(QStringLiteral("Run as root"));
    m_asRoot->setObjectName(QStringLiteral("scriptRunner.asRoot"));
    connect(m_asRoot, &QCheckBox::toggled, this, [this](bool on) { m_runner->setAsRoot(on); });
    boxes->addWidget(m_asRoot);
    m_policyParams = new QCheckBox(QStringLiteral("Pass policy parameters"));
    m_policyParams->setObjectName(QStringLiteral("scriptRunner.policyParams"));
    m_policyParams->setToolTip(
        QStringLiteral("Runs the script with the positional parameters a management tool passes, so you can "
                       "test it the way it will run when deployed."));
    connect(m_policyParams, &QCheckBox::toggled, this, [this](bool on) { m_runner->setPolicyParams(on); });
    boxes->addWidget(m_policyParams);
    boxes->addStretch(1);
    runCard->addContent(boxes);
    m_paramNote = helpLine(QStringLiteral(
        "$1 is \"/\", $2 the computer name and $3 the logged-in user; $4 onward are yours. This matches "
        "Jamf Pro policies. If your device management tool passes no parameters (most run scripts with "
        "none), leave this off."));
    m_paramNote->setObjectName(QStringLiteral("scriptRunner.paramNote"));
    runCard->addContent(m_paramNote);
    m_paramGrid = new QWidget;
    auto* grid = new QGridLayout(m_paramGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    constexpr int columns = 4;
    for (int i = 0; i < ScriptRunner::paramCount; ++i) {
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("scriptRunner.param%1").arg(i + 4));
        field->setPlaceholderText(QStringLiteral("$%1").arg(i + 4));
        field->setMinimumWidth(150);
        connect(field, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { m_runner->setParam(i, text); });
        grid->addWidget(field, i / columns, i % columns);
        m_params.append(field);
    }
    runCard->addContent(m_paramGrid);
    m_runRow = new QWidget;
    auto* row = new QHBoxLayout(m_runRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_run = new LookButton(QStringLiteral("Run"), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("scriptRunner.run"));
    connect(m_run, &QPushButton::clicked, this, &ScriptRunnerPage::run);
    row->addWidget(m_run, 0, Qt::AlignVCenter);
    m_runAsRoot = new ConfirmButton(QStringLiteral("Run as Root"), Tokens::warning(), [this] { run(); });
    m_runAsRoot->setObjectName(QStringLiteral("scriptRunner.runAsRoot"));
    m_runAsRoot->setToolTip(
        QStringLiteral("Runs the script as root after an admin password prompt. Second click confirms."));
    row->addWidget(m_runAsRoot, 0, Qt::AlignVCenter);
    m_progress = new ProgressSpinner(ProgressSpinner::Size::small);
    m_progress->setObjectName(QStringLiteral("scriptRunner.progress"));
    row->addWidget(m_progress, 0, Qt::AlignVCenter);
    row->addStretch(1);
    runCard->addContent(m_runRow);
    addContent(runCard);

    m_output = new OutputBox(
        context, {QString(), QString(), QStringLiteral("Nothing yet."), QStringLiteral("Output"), false});
    m_output->setObjectName(QStringLiteral("scriptRunner.output"));
    addContent(m_output);

    connect(m_runner.get(), &ScriptRunner::changed, this, &ScriptRunnerPage::sync);
    sync();
}

ScriptRunnerPage::~ScriptRunnerPage() = default;

void ScriptRunnerPage::showEvent(QShowEvent* event) {
    ToolPage::showEvent(event);
    // Files added in the file manager show up the next time the page is shown.
    m_runner->refreshLibrary();
}

void ScriptRunnerPage::run() {
    if (!m_runner->running() && m_runner->canRun())
        PageTask::run(m_runner, &ScriptRunner::run);
}

void ScriptRunnerPage::rebuildLibraryMenu() {
    if (m_menuBuilt && m_menuFor == m_runner->library())
        return;
    m_menuBuilt = true;
    m_menuFor = m_runner->library();
    m_libraryMenu->clear();
    if (m_runner->library().isEmpty())
        m_libraryMenu->addAction(QStringLiteral("No saved scripts"))->setEnabled(false);
    for (const QString& path : m_runner->library()) {
        QAction* item = m_libraryMenu->addAction(QFileInfo(path).fileName());
        item->setObjectName(QStringLiteral("scriptRunner.libraryItem"));
        connect(item, &QAction::triggered, this, [this, path] { m_runner->load(path); });
    }
    m_libraryMenu->addSeparator();
    QAction* show = m_libraryMenu->addAction(QStringLiteral("Show Library in Finder"));
    show->setObjectName(QStringLiteral("scriptRunner.showLibrary"));
    connect(show, &QAction::triggered, this,
            [this] { StandIn::open(QUrl::fromLocalFile(m_runner->libraryFolder())); });
}

void ScriptRunnerPage::sync() {
    const ScriptRunner& r = *m_runner;
    if (m_name->text() != r.name())
        m_name->setText(r.name());
    // Only a text loaded from a file is copied in, so typing keeps its cursor.
    if (m_editor->toPlainText() != r.source())
        m_editor->setPlainText(r.source());
    m_status->setText(r.status().value_or(QString()));
    m_status->setVisible(r.status().has_value());
    m_asRoot->setChecked(r.asRoot());
    m_policyParams->setChecked(r.policyParams());
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params.at(i)->text() != r.params().at(i))
            m_params.at(i)->setText(r.params().at(i));
    m_paramNote->setVisible(r.policyParams());
    m_paramGrid->setVisible(r.policyParams());
    m_run->setVisible(!r.asRoot());
    m_run->setText(r.running() ? QStringLiteral("Running…") : QStringLiteral("Run"));
    m_runAsRoot->setVisible(r.asRoot());
    m_progress->setVisible(r.running());
    m_runRow->setEnabled(!r.running() && r.canRun());
    m_output->setText(r.output());
    m_output->setFileName(ScriptRunner::outputFileName(r.name(), QDate::currentDate()));
    rebuildLibraryMenu();
}
