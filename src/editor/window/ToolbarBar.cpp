#include "ToolbarBar.h"

#include "ChecklistDebugRunMenu.h"
#include "DebugRunMenu.h"
#include "editor/core/EditorState.h"
#include "editor/core/SetupChecklistDebugRunner.h"
#include "editor/core/SetupManagerDebugRunner.h"
#include "look/SegmentedPicker.h"

#include "catalog_io/Preflight.h"
#include "catalog_io/Templates.h"
#include "look/AppPalette.h"
#include "look/AppResources.h"
#include "look/BrisvaleBrand.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "model/ProjectModel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// The dark appearance's palette with the bar's translucent button ground.
QPalette darkPalette() {
    QPalette palette = AppPalette::forAppearance(true);
    palette.setColor(QPalette::Button, Tokens::onFill(0.157));
    return palette;
}

QPixmap appIcon(qreal dpr) {
    AppResources::init();
    QIcon icon(QStringLiteral(":/images/AppIcon.svg"));
    if (icon.isNull())
        icon = QApplication::windowIcon();
    return icon.pixmap(QSize(28, 28), dpr);
}
} // namespace

ToolbarBar::ToolbarBar(ProjectModel& model, EditorState& editor, SetupManagerDebugRunner& managerRunner,
                       SetupChecklistDebugRunner& checklistRunner, const InstallomatorCatalog& installomator,
                       QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_installomator(installomator),
      m_managerRunner(managerRunner), m_checklistRunner(checklistRunner) {
    setObjectName(QStringLiteral("toolbar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Drawn dark whatever the appearance: the gradient behind it is.
    setPalette(darkPalette());
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(14);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("toolbar.appIcon"));
    icon->setFixedSize(28, 28);
    icon->setScaledContents(true);
    icon->setPixmap(appIcon(devicePixelRatioF()));
    icon->setAccessibleName(QStringLiteral("Brisvale Ondrel"));
    m_row->addWidget(icon);

    m_pathSwitcherSlot = m_row->count();

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(20);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(Tokens::css(Tokens::onFill(0.25))));
    m_row->addWidget(divider);

    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(14);
    m_product =
        new SegmentedPicker({QStringLiteral("Setup Manager"), QStringLiteral("Setup Checklist")}, this);
    m_product->setObjectName(QStringLiteral("toolbar.product"));
    m_target = new SegmentedPicker({QStringLiteral("Jamf Pro"), QStringLiteral("Jamf School")}, this);
    m_target->setObjectName(QStringLiteral("toolbar.target"));
    pickers->addWidget(m_product);
    pickers->addWidget(m_target);
    m_row->addLayout(pickers);

    auto* sample = new LookButton(QStringLiteral("Sample template"), LookButton::Style::bordered,
                                  LookButton::Size::regular, this);
    sample->setObjectName(QStringLiteral("toolbar.sample"));
    auto* blank =
        new LookButton(QStringLiteral("Blank"), LookButton::Style::bordered, LookButton::Size::regular, this);
    blank->setObjectName(QStringLiteral("toolbar.blank"));
    m_row->addWidget(sample);
    m_row->addWidget(blank);
    m_row->addStretch(1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("toolbar.preflightSummary"));
    m_summary->setFont(Tokens::system(12));
    QPalette secondary = m_summary->palette();
    secondary.setColor(QPalette::WindowText, Tokens::secondaryText(true));
    m_summary->setPalette(secondary);
    m_row->addWidget(m_summary);

    auto* exportButton = new LookButton(QStringLiteral("Preflight & Export"), LookButton::Style::prominent,
                                        LookButton::Size::regular, this);
    exportButton->setObjectName(QStringLiteral("toolbar.preflightExport"));
    m_row->addWidget(exportButton);

    connect(m_product, &SegmentedPicker::chosen, this, [this](int index) {
        m_model.setActiveTab(index == 1 ? ProductTab::setupChecklist : ProductTab::setupManager);
    });
    connect(m_target, &SegmentedPicker::chosen, this, [this](int index) {
        m_model.setTarget(index == 1 ? MDMTarget::jamfSchool : MDMTarget::jamfPro);
    });
    connect(&m_model, &ProjectModel::targetChanged, this, [this] {
        m_target->setCurrent(m_model.target() == MDMTarget::jamfSchool ? 1 : 0);
        Templates::applyTarget(m_model.target(), m_model);
    });
    connect(&m_model, &ProjectModel::activeTabChanged, this, &ToolbarBar::showTab);
    connect(sample, &QPushButton::clicked, this, &ToolbarBar::applySample);
    connect(blank, &QPushButton::clicked, this, &ToolbarBar::applyBlank);
    connect(exportButton, &QPushButton::clicked, this, [this] { m_editor.setShowPreflight(true); });
    for (auto signal : {&ProjectModel::targetChanged, &ProjectModel::setupManagerChanged,
                        &ProjectModel::setupChecklistChanged, &ProjectModel::welcomeChanged})
        connect(&m_model, signal, this, &ToolbarBar::updateSummary);

    m_target->setCurrent(m_model.target() == MDMTarget::jamfSchool ? 1 : 0);
    showTab();
    updateSummary();
}

void ToolbarBar::setPathSwitcher(QWidget* switcher) {
    m_pathSwitcher = switcher;
    m_row->insertWidget(m_pathSwitcherSlot, switcher);
}

void ToolbarBar::showTab() {
    const bool checklist = m_model.activeTab() == ProductTab::setupChecklist;
    m_product->setCurrent(checklist ? 1 : 0);
    const int at = m_row->indexOf(m_summary) + 1;
    delete m_debugMenu;
    if (checklist)
        m_debugMenu = new ChecklistDebugRunMenu(m_model, m_checklistRunner, this);
    else
        m_debugMenu = new DebugRunMenu(m_model, m_managerRunner, this);
    m_row->insertWidget(at, m_debugMenu);
}

void ToolbarBar::applySample() {
    if (m_model.activeTab() == ProductTab::setupChecklist) {
        m_model.setSetupChecklist(Templates::sampleChecklist());
        m_model.setWelcome(Templates::sampleWelcome());
    } else {
        m_model.setSetupManager(Templates::sampleSetupManager(m_model.target()));
    }
    m_editor.clearSelection();
}

void ToolbarBar::applyBlank() {
    if (m_model.activeTab() == ProductTab::setupChecklist) {
        m_model.setSetupChecklist(Templates::blankChecklist());
        m_model.setWelcome(Templates::blankWelcome());
    } else {
        m_model.setSetupManager(Templates::blankSetupManager());
    }
    m_editor.clearSelection();
}

void ToolbarBar::updateSummary() {
    const Preflight::Counts counts = Preflight::counts(m_model, m_preflight, m_installomator);
    const bool any = counts != Preflight::Counts();
    m_summary->setVisible(any);
    m_summary->setText(any ? Preflight::summary(counts) : QString());
}

void ToolbarBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BrisvaleBrand::gradient(QRectF(rect())));
}
