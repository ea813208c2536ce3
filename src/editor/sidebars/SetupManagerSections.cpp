/*
 * Assembles the Setup Manager accordion: a table of titles, ids and builder functions goes to the
 * base class, which makes the sections from it. Plain groups of fields are built by the static
 * functions here, bound straight to keys of the domain's dictionary, while actions, user entry and
 * advanced settings have widgets of their own. Two sections carry a count in their title, which
 * updateTitles() renews whenever the Setup Manager part of the project changes.
 */
#include "SetupManagerSections.h"

#include "AccordionSection.h"
#include "ActionsSection.h"
#include "UserEntrySection.h"

#include "editor/fields/AdvancedSectionView.h"
#include "editor/fields/ColorField.h"
#include "editor/fields/ConfigNumberField.h"
#include "editor/fields/ConfigPicker.h"
#include "editor/fields/ConfigTextEditor.h"
#include "editor/fields/ConfigTextField.h"
#include "editor/fields/PickerFields.h"
#include "model/DictBinding.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Puts two fields side by side in equal widths. Callers create the fields without a parent, and
// the new row takes ownership of both here.
QWidget* pair(QWidget* left, QWidget* right, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    left->setParent(row);
    right->setParent(row);
    // Aligned to the top so that the fields start level when one is taller than the other.
    line->addWidget(left, 1, Qt::AlignTop);
    line->addWidget(right, 1, Qt::AlignTop);
    return row;
}

QVBoxLayout* stack(QWidget* box) {
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

// Moves the special names to the end of the menu in a fixed order. From red, background, blue,
// clear it makes red, blue, background, automatic, clear.
QStringList tileColorNames() {
    QStringList names;
    // Both names are skipped here because they are added again below; without the test they would
    // be listed twice.
    for (const QString& name : NamedColors::names())
        if (name != QLatin1String("background") && name != QLatin1String("clear"))
            names.append(name);
    return names + QStringList{"background", "automatic", "clear"};
}

} // namespace

QWidget* SetupManagerSections::brandingFields(ProjectModel& model, const PickerContext& pickers,
                                              QWidget* parent) {
    // The keys below are looked up in the Setup Manager dictionary, so each string is part of the
    // file format: changing one detaches its field from values in existing projects.
    const DictBinding c = DictBinding::domain(model, Domain::setupManager);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("branding.fields"));
    QVBoxLayout* column = stack(box);
    column->addWidget(new ConfigTextField(QStringLiteral("Title"), c.value(QStringLiteral("title")), box));
    column->addWidget(new ConfigTextEditor(QStringLiteral("Message"), c.value(QStringLiteral("message")),
                                           {.rows = 3, .note = QStringLiteral("(markdown, %model% etc.)")},
                                           box));
    column->addWidget(PickerFields::iconPickerField(
        pickers, QStringLiteral("Icon"), c.value(QStringLiteral("icon")),
        QStringLiteral("symbol:… · https://… · /…/App.app"), PickerFields::ImageRole::icon, box));
    // No parent is passed to the colour fields, as pair() adopts them.
    column->addWidget(
        pair(new ColorField(QStringLiteral("Accent color"), c.value(QStringLiteral("accentColor")),
                            {.placeholder = NamedColors::defaultAccent}),
             new ColorField(QStringLiteral("Tile color"), c.value(QStringLiteral("tileColor")),
                            {.placeholder = QStringLiteral("#hex"), .namedOptions = tileColorNames()}),
             box));
    column->addWidget(PickerFields::iconPickerField(
        pickers, QStringLiteral("Banner image (optional)"), c.value(QStringLiteral("banner")),
        QStringLiteral("https://… · 800×233"), PickerFields::ImageRole::banner, box));
    column->addWidget(PickerFields::iconPickerField(
        pickers, QStringLiteral("Background (optional)"), c.value(QStringLiteral("background")),
        QStringLiteral("https://… image URL or ##color"), PickerFields::ImageRole::background, box));
    return box;
}

QWidget* SetupManagerSections::finishFields(ProjectModel& model, QWidget* parent) {
    const DictBinding c = DictBinding::domain(model, Domain::setupManager);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("finish.fields"));
    QVBoxLayout* column = stack(box);
    // The strings are both the choices offered and the values of the key. The default has to stay
    // one of them, so renaming "continue" means changing it in both places.
    column->addWidget(
        pair(new ConfigPicker(QStringLiteral("Final action"), c.value(QStringLiteral("finalAction")),
                              ConfigPicker::plain({"continue", "restart", "shutdown", "none"}),
                              {.defaultValue = QStringLiteral("continue")}),
             new ConfigNumberField(QStringLiteral("Countdown (s)"), c.value(QStringLiteral("finalCountdown")),
                                   {.placeholder = QStringLiteral("60")}),
             box));
    column->addWidget(
        new ConfigTextField(QStringLiteral("Finished message"), c.value(QStringLiteral("finishedMessage")),
                            {.placeholder = QStringLiteral("**Finished** – Enjoy your %model%!")}, box));
    column->addWidget(
        new ConfigTextField(QStringLiteral("Help title"), c.value(QStringLiteral("help.title")), box));
    column->addWidget(new ConfigTextEditor(QStringLiteral("Help message"),
                                           c.value(QStringLiteral("help.message")), {.rows = 2}, box));
    column->addWidget(new ConfigTextField(QStringLiteral("Help URL (shown as QR code)"),
                                          c.value(QStringLiteral("help.url")), {.mono = true}, box));
    // As with the final action, the default repeats one of the choices and the two have to agree.
    column->addWidget(
        pair(new ConfigPicker(QStringLiteral("Run at"), c.value(QStringLiteral("runAt")),
                              ConfigPicker::plain({"enrollment", "loginwindow"}),
                              {.defaultValue = QStringLiteral("enrollment")}),
             new ConfigTextField(QStringLiteral("Computer name template"),
                                 c.value(QStringLiteral("computerNameTemplate")),
                                 {.placeholder = QStringLiteral("Mac-%serial:=6%"), .mono = true}),
             box));
    return box;
}

// The builders capture pointers to the parameters and not `this`, because the table is made for
// the base class before m_model or any other member of this class exists. The model and the editor
// state therefore have to outlive the widget. The services are copied into each builder that needs
// them, so the builders do not depend on the parameter, which ends with this constructor.
SetupManagerSections::SetupManagerSections(ProjectModel& model, EditorState& editor, SidebarServices services,
                                           QWidget* parent)
    : AccordionSections(
          QStringLiteral("setupManager.sections"), AccordionSection::setupManagerKey(editor),
          {
              {QStringLiteral("Branding & Messages"), QStringLiteral("branding"),
               [m = &model, services](QWidget* p) { return brandingFields(*m, services.pickers, p); }},
              {QString(), QStringLiteral("actions"),
               [m = &model, e = &editor, services](QWidget* p) {
                   // The title of this section is left empty in the table, as for user entry,
                   // because it contains a count that updateTitles() fills in.
                   return new ActionsSection(*m, *e, services, p);
               }},
              {QString(), QStringLiteral("userEntry"),
               [m = &model, services](QWidget* p) { return new UserEntrySection(*m, services.pickers, p); }},
              {QStringLiteral("Finish, Help & Settings"), QStringLiteral("finish"),
               [m = &model](QWidget* p) { return finishFields(*m, p); }},
              {QStringLiteral("Advanced"), QStringLiteral("advanced"),
               [m = &model, services](QWidget* p) {
                   return new AdvancedSectionView(Domain::setupManager, *m, services.pickers, p);
               }},
          },
          parent),
      m_model(model), m_actions(section(QStringLiteral("actions"))),
      m_userEntry(section(QStringLiteral("userEntry"))) {
    // The sections are looked up by the ids given in the table, so an id changed there has to be
    // changed in the initialisers above too. The connection covers later changes only, hence the
    // direct call that sets the first titles.
    connect(&model, &ProjectModel::setupManagerChanged, this, &SetupManagerSections::updateTitles);
    updateTitles();
}

// Reads both counts from the model and not from the section bodies, so the titles do not depend on
// what the bodies show. With three actions the first title reads "Actions (3)", and an empty list
// gives "Actions (0)". A title that came to depend on anything beyond the Setup Manager data would
// need a connection of its own.
void SetupManagerSections::updateTitles() {
    m_actions->setTitle(QStringLiteral("Actions (") +
                        QString::number(m_model.itemCount(Domain::setupManager)) + QLatin1Char(')'));
    m_userEntry->setTitle(QStringLiteral("User Entry (") + QString::number(UserEntrySection::count(m_model)) +
                          QLatin1Char(')'));
}
