#include "ChecklistSections.h"

#include "AccordionSection.h"
#include "PPPCSection.h"
#include "StepsSection.h"
#include "WelcomeSection.h"

#include "editor/fields/AdvancedSectionView.h"
#include "editor/fields/ColorField.h"
#include "editor/fields/ConfigTextEditor.h"
#include "editor/fields/ConfigTextField.h"
#include "editor/fields/ConfigToggle.h"
#include "editor/fields/PickerFields.h"
#include "look/Eyebrow.h"
#include "model/DictBinding.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QVBoxLayout>

QWidget* ChecklistSections::windowFields(ProjectModel& model, const PickerContext& pickers, QWidget* parent) {
    const DictBinding c = DictBinding::domain(model, Domain::setupChecklist);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("checklistWindow.fields"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        new ConfigTextField(QStringLiteral("Sidebar title"), c.value(QStringLiteral("title")), box));
    column->addWidget(new ConfigTextEditor(QStringLiteral("Sidebar message"),
                                           c.value(QStringLiteral("message")),
                                           {.rows = 3, .note = QStringLiteral("(markdown)")}, box));
    column->addWidget(PickerFields::iconPickerField(
        pickers, QStringLiteral("Sidebar icon (90×90)"), c.value(QStringLiteral("icon")),
        QStringLiteral("name:Checklist · symbol:… · https://"), PickerFields::ImageRole::icon, box));
    column->addWidget(new ColorField(
        QStringLiteral("Accent color"), c.value(QStringLiteral("accentColor")),
        {.placeholder = QStringLiteral("system accent"), .namedOptions = NamedColors::names()}, box));
    auto* toggles = new QWidget(box);
    toggles->setObjectName(QStringLiteral("checklistWindow.toggles"));
    auto* toggleColumn = new QVBoxLayout(toggles);
    toggleColumn->setContentsMargins(0, 0, 0, 0);
    toggleColumn->setSpacing(6);
    const struct {
        const char* title;
        const char* key;
        bool defaultOn;
    } toggleRows[] = {
        {"Hide other apps at launch", "hideOtherApps", true},
        {"Show icon in Dock", "showIconInDock", true},
        {"Allow the user to quit", "allowQuit", true},
        {"Log script step output", "scriptLogging", false},
        {"DEBUG mode (no changes applied)", "DEBUG", false},
    };
    for (const auto& t : toggleRows) {
        auto* toggle = new ConfigToggle(QString::fromUtf8(t.title), c.value(QString::fromLatin1(t.key)),
                                        t.defaultOn, std::nullopt, toggles);
        toggle->setObjectName(QStringLiteral("checklistWindow.") + QString::fromLatin1(t.key));
        toggleColumn->addWidget(toggle);
    }
    column->addWidget(toggles);
    column->addWidget(new ConfigTextField(
        QStringLiteral("Open when finished"), c.value(QStringLiteral("openWhenFinished")),
        {.placeholder = QStringLiteral("com.jamf.selfserviceplus"),
         .mono = true,
         .help = QStringLiteral(
             "A bundle ID, an app's path (/Applications/App.app) or a URL (jamfselfservice:).")},
        box));
    column->addWidget(new ConfigToggle(QStringLiteral("Open it hidden / in background"),
                                       c.value(QStringLiteral("openWhenFinishedHide")), false, std::nullopt,
                                       box));
    column->addWidget(new ConfigTextEditor(
        QStringLiteral("Finished script (runs before opening)"), c.value(QStringLiteral("finishedScript")),
        {.placeholder = QStringLiteral("touch /Users/Shared/.ChecklistFinished"), .rows = 3, .mono = true},
        box));
    column->addWidget(new ConfigTextField(
        QStringLiteral("Focus-mode background (all steps)"), c.value(QStringLiteral("background")),
        {.placeholder = QStringLiteral("wallpaper"),
         .mono = true,
         .help =
             QStringLiteral("wallpaper, a picture's path (/Library/Branding/Wallpaper.png) or an https:// "
                            "address.")},
        box));
    column->addWidget(new ConfigToggle(QStringLiteral("Blur the background"), c.value(QStringLiteral("blur")),
                                       false, std::nullopt, box));
    return box;
}

QWidget* ChecklistSections::advancedFields(ProjectModel& model, const PickerContext& pickers,
                                           QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("checklistAdvanced.fields"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Eyebrow(QStringLiteral("com.jamf.setupchecklist"), box));
    column->addWidget(new AdvancedSectionView(Domain::setupChecklist, model, pickers, box));
    column->addSpacing(4);
    column->addWidget(new Eyebrow(QStringLiteral("com.jamf.setup.welcome"), box));
    column->addWidget(new AdvancedSectionView(Domain::welcome, model, pickers, box));
    return box;
}

ChecklistSections::ChecklistSections(ProjectModel& model, EditorState& editor, SidebarServices services,
                                     QWidget* parent)
    : AccordionSections(
          QStringLiteral("checklist.sections"), AccordionSection::checklistKey(editor),
          {
              {QStringLiteral("Checklist window & behavior"), QStringLiteral("window"),
               [m = &model, services](QWidget* p) { return windowFields(*m, services.pickers, p); }},
              {QString(), QStringLiteral("steps"),
               [m = &model, e = &editor, services](QWidget* p) {
                   return new StepsSection(*m, *e, services, p);
               }},
              {QStringLiteral("Welcome screen (com.jamf.setup.welcome)"), QStringLiteral("welcome"),
               [m = &model](QWidget* p) { return new WelcomeSection(*m, p); }},
              {QStringLiteral("PPPC & Login Items profile"), QStringLiteral("pppc"),
               [m = &model, services](QWidget* p) {
                   return new PPPCSection(*m, *services.pickers.panels, p);
               }},
              {QStringLiteral("Advanced"), QStringLiteral("advanced"),
               [m = &model, services](QWidget* p) { return advancedFields(*m, services.pickers, p); }},
          },
          parent),
      m_model(model), m_steps(section(QStringLiteral("steps"))) {
    connect(&model, &ProjectModel::setupChecklistChanged, this, &ChecklistSections::updateTitles);
    updateTitles();
}

void ChecklistSections::updateTitles() {
    m_steps->setTitle(QStringLiteral("Steps (") + QString::number(m_model.itemCount(Domain::setupChecklist)) +
                      QLatin1Char(')'));
}
