/*
 * Builds the form for one action of the setupManager list and keeps it in step with the model. The
 * fields get sub-bindings of m_action, which reads and writes the action at a fixed index, so an
 * edit goes to the model without passing through this class. A change comes back through the
 * observer to refresh(), which detects the kind from the dictionary again and rebuilds the kind's
 * own fields only when the kind is a different one. Changing the kind therefore means exchanging
 * keys in the dictionary, which changedKind() does.
 */
#include "ActionEditor.h"

#include "ActionKindStyle.h"
#include "ColorField.h"
#include "ConfigNumberField.h"
#include "ConfigPicker.h"
#include "ConfigTextField.h"
#include "ConfigToggle.h"
#include "FieldSurface.h"
#include "LocalizedTextField.h"
#include "PickerFields.h"
#include "StringListEditor.h"

#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/SelectableText.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The order is that of the kind menu, and positions are used both ways: a chosen row is looked up
// here to get its kind, and refresh() looks up a kind to get its row. The unknown kind is left
// out, so it cannot be picked.
const QList<ActionKind>& pickerKinds() {
    static const QList<ActionKind> kinds{
        ActionKind::shell, ActionKind::policy,           ActionKind::installomator, ActionKind::watchPath,
        ActionKind::wait,  ActionKind::waitForUserEntry, ActionKind::recon};
    return kinds;
}

// Gives the value a defining key starts with when an action is switched to this kind. The two path
// kinds start with a folder to complete, and wait starts with the number 20, not a string.
std::optional<ConfigValue> definingValue(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return ConfigValue("/usr/bin/");
    case ActionKind::watchPath:
        return ConfigValue("/Applications/");
    case ActionKind::wait:
        return ConfigValue(20);
    case ActionKind::unknown:
        return std::nullopt;
    default:
        // Policy, installomator, waitForUserEntry and recon start with an empty string: the key
        // has to be present for the kind to be detected, even with nothing filled in.
        return ConfigValue(QString());
    }
}

QWidget* infoCard(const QString& text, QWidget* parent) {
    auto* card = new FieldSurface(Tokens::cardBackground, Tokens::cardBorder, 9, parent);
    card->setObjectName(QStringLiteral("action.info"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* label = new ToneLabel(text, Tokens::system(12), ToneLabel::secondary(), card);
    label->setWordWrap(true);
    layout->addWidget(label);
    return card;
}

// A label that is missing, has no display form or is empty falls back to the title of the kind, so
// an unnamed action can still be told apart by what it does.
QString headerTitle(const ConfigDict& action, ActionKind kind) {
    const ConfigValue* label = action.find(QStringLiteral("label"));
    const std::optional<QString> text = label ? label->displayString() : std::nullopt;
    return text && !text->isEmpty() ? *text : ActionKindStyle::of(kind).title;
}

} // namespace

ActionEditor::ActionEditor(ProjectModel& model, int index, const PickerContext& pickers, QWidget* parent)
    : ItemEditor(QStringLiteral("action"), QStringLiteral("subtitle"), parent), m_model(model),
      m_index(index), m_pickers(pickers) {
    setObjectName(QStringLiteral("actionEditor"));
    // The two lambdas hold a guarded pointer and a copy of the index instead of this. Once the
    // model is destroyed the pointer is null: reads give an empty dictionary and writes do
    // nothing. The index does not follow the action, so after a reorder the binding means whatever
    // then sits at that position.
    QPointer<ProjectModel> project(&model);
    auto read = [project, index]() {
        const ConfigDict* action = project ? project->item(Domain::setupManager, index) : nullptr;
        return action ? *action : ConfigDict();
    };
    auto write = [project, index](const ConfigDict& dict) {
        // An action that went away is not made again.
        if (project)
            project->setItem(Domain::setupManager, index, dict);
    };
    // The observer is taken from the binding of the whole domain, so refresh() has to cope with
    // calls where this action did not change. The last argument names the action by list key and
    // position, ending in "[2]" for index 2.
    m_action = DictBinding(read, write, DictBinding::domain(model, Domain::setupManager).observer(),
                           ProjectModel::listKey(Domain::setupManager).value_or(QString()) +
                               QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));

    QVBoxLayout* column = this->column();
    QWidget* content = this->content();
    for (ActionKind k : pickerKinds())
        kindPicker()->addItem(menuTitle(k), rawValue(k));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(). The
    // row that refresh() selects therefore does not come back as a change of kind.
    connect(kindPicker(), &QComboBox::activated, this,
            [this](int i) { changeKind(pickerKinds().value(i, ActionKind::unknown)); });

    column->addWidget(new LocalizedTextField(QStringLiteral("Label"), m_action.value(QStringLiteral("label")),
                                             QString(), content));
    column->addWidget(PickerFields::iconPickerField(
        m_pickers, QStringLiteral("Icon"), m_action.value(QStringLiteral("icon")),
        QStringLiteral("symbol:… · https://… · /…/App.app"), PickerFields::ImageRole::icon, content));
    column->addWidget(new ColorField(
        QStringLiteral("Tile color (this action)"), m_action.value(QStringLiteral("tileColor")),
        {.placeholder = QStringLiteral("inherit"),
         .help = QStringLiteral("Empty inherits the top-level tile color; or #hex, "
                                "##automatic, ##clear."),
         .namedOptions = tileColorOptions()},
        content));
    // Holds the place between the common fields and the stretch, so that a block rebuilt later
    // lands there and not at the bottom of the column.
    m_kindLayout = new QVBoxLayout;
    m_kindLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_kindLayout);
    column->addStretch(1);

    m_action.observe(this, [this] { refresh(); });
    // Fills the header and builds the first block of kind fields. It has to come after
    // m_kindLayout and the menu entries exist, because both are used on the way.
    refresh();
}

ActionKind ActionEditor::kind() const {
    return detectActionKind(m_action.get());
}

// Lists the keys that go when an action leaves this kind. Keys common to all actions, such as
// label, icon and tileColor, are not in it and so survive the change. Some names are shared:
// arguments belongs to shell and installomator, and wait to watchPath as well as the wait kind.
QStringList ActionEditor::ownedKeys(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return {"shell", "arguments", "requiresRoot"};
    case ActionKind::installomator:
        return {"installomator", "arguments"};
    case ActionKind::watchPath:
        return {"watchPath", "wait", "timeout"};
    case ActionKind::unknown:
        return {};
    default:
        // The result of definingKey() is used without a check, so a new kind that ends up in this
        // default branch must have a defining key.
        return {*definingKey(kind)};
    }
}

ConfigDict ActionEditor::changedKind(const ConfigDict& action, ActionKind to) {
    const ActionKind from = detectActionKind(action);
    const std::optional<QString> key = definingKey(to);
    // Picking the present kind, or one without a defining key, returns the action as it is.
    // changeKind() then finds no difference and writes nothing to the model.
    if (to == from || !key)
        return action;
    ConfigDict copy = action;
    // The old keys are removed before the new one is set, because the new one can be among them.
    // Going from watchPath to wait, a "wait" of "untilExists" is removed and then set to 20; in
    // the other order the new value would be lost.
    for (const QString& owned : ownedKeys(from))
        copy.remove(owned);
    copy.set(*key, definingValue(to));
    return copy;
}

void ActionEditor::changeKind(ActionKind to) {
    const ConfigDict now = m_action.get();
    const ConfigDict changed = changedKind(now, to);
    if (changed != now)
        m_action.set(changed);
}

// Changes the trigger and possibly the label in one copy, so that a single write reaches the model
// and observers do not see one without the other.
void ActionEditor::pickTrigger(const QString& trigger) {
    ConfigDict copy = m_action.get();
    copy.set(QStringLiteral("policy"), ConfigValue(trigger));
    const ConfigValue* label = copy.find(QStringLiteral("label"));
    const std::optional<QString> shown = label ? label->displayString() : std::nullopt;
    // Replaces a label only when it is missing, empty or exactly the default text. A label the
    // user typed, such as "Install fonts", stays when a trigger is picked.
    if (!shown || shown->isEmpty() || *shown == QLatin1String("Jamf Policy"))
        copy.set(QStringLiteral("label"), ConfigValue(trigger));
    m_action.set(copy);
}

// With shell "/usr/bin/defaults", arguments "read" and "-g", and requiresRoot true, the result is
// "sudo /usr/bin/defaults read -g". A missing or non-string shell counts as an empty first part,
// so the arguments are still shown.
QString ActionEditor::commandPreview(const ConfigDict& action) {
    QStringList parts;
    const ConfigValue* root = action.find(QStringLiteral("requiresRoot"));
    const QString prefix = root && root->asBool() && *root->asBool() ? QStringLiteral("sudo ") : QString();
    const ConfigValue* shell = action.find(QStringLiteral("shell"));
    parts.append(shell && shell->isString() ? shell->string() : QString());
    if (const ConfigValue* args = action.find(QStringLiteral("arguments")))
        parts.append(args->stringList());
    return prefix + parts.join(QLatin1Char(' '));
}

QStringList ActionEditor::tileColorOptions() {
    QStringList options{"background", "automatic", "clear"};
    // Two of the names put in front by hand are skipped here, so that neither is offered twice
    // should the named colors contain them too.
    for (const QString& name : NamedColors::names())
        if (name != QLatin1String("background") && name != QLatin1String("clear"))
            options.append(name);
    return options;
}

// Works from one reading of the action, so that the header, the menu, the fields and the preview
// all show the same state.
void ActionEditor::refresh() {
    const ConfigDict action = m_action.get();
    const ActionKind k = detectActionKind(action);
    const ActionKindStyle& style = ActionKindStyle::of(k);
    showHeader(action.value(QStringLiteral("icon")), colorFromHex(style.colorHex), style.fallbackIcon,
               headerTitle(action, k), style.title + QStringLiteral(" action"));
    // The wait kind gives row 4. An unknown kind is not in the list and gives -1, which leaves the
    // menu with no selection.
    const int pick = int(pickerKinds().indexOf(k));
    if (kindPicker()->currentIndex() != pick)
        kindPicker()->setCurrentIndex(pick);
    // An edit in one of the fields also leads here through the observer. Rebuilding only for a
    // different kind keeps the field being typed in, with its focus and cursor, alive. The new
    // kind is stored first because buildKindFields() reads it from m_shownKind.
    if (m_shownKind != k) {
        m_shownKind = k;
        buildKindFields();
    }
    if (m_preview)
        m_preview->setText(commandPreview(action));
}

void ActionEditor::buildKindFields() {
    // Deleting the old block also takes it out of its layout and destroys the fields inside. The
    // preview label is one of them for a shell action, so its pointer is cleared at once;
    // refresh() tests it before use, and only the shell branch sets it again.
    delete m_kindFields;
    m_preview = nullptr;
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("action.fields.") + rawValue(*m_shownKind));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const DictBinding& a = m_action;
    auto mono = [](bool keepEmpty) { return ConfigTextField::Options{.mono = true, .keepEmpty = keepEmpty}; };
    switch (*m_shownKind) {
    case ActionKind::shell: {
        // An emptied command keeps the key, so the action stays a shell action.
        column->addWidget(new ConfigTextField(QStringLiteral("Command (absolute path)"),
                                              a.value(QStringLiteral("shell")), mono(true), block));
        column->addWidget(new StringListEditor(QStringLiteral("Arguments"),
                                               a.value(QStringLiteral("arguments")),
                                               {.placeholder = QStringLiteral("-flag or value"),
                                                .mono = true,
                                                .addLabel = QStringLiteral("+ Add argument"),
                                                .note = QStringLiteral("— one per row, no quoting")},
                                               block));
        auto* well = new FieldSurface([](bool dark) { return Tokens::chipWell(dark); },
                                      [](bool) { return QColor(Qt::transparent); }, 6, block);
        auto* wellLayout = new QVBoxLayout(well);
        wellLayout->setContentsMargins(8, 6, 8, 6);
        // A path is one long word: the preview breaks inside it rather than widen the editor,
        // and stays selectable so the command can be copied as it is.
        m_preview = new SelectableText(Tokens::mono(), ToneLabel::secondary(), well);
        m_preview->setObjectName(QStringLiteral("action.commandPreview"));
        wellLayout->addWidget(m_preview);
        column->addWidget(well);
        column->addWidget(new ConfigToggle(QStringLiteral("Requires root"),
                                           a.value(QStringLiteral("requiresRoot")), false, std::nullopt,
                                           block));
        break;
    }
    case ActionKind::policy: {
        // An empty trigger has a meaning of its own, as the title says, so the key is kept when
        // the field is emptied.
        column->addWidget(new ConfigTextField(QStringLiteral("Policy trigger (empty = recurring check-in)"),
                                              a.value(QStringLiteral("policy")), mono(true), block));
        // The callback may be called after this editor has been deleted, for instance when another
        // action was selected meanwhile, so it goes through a guarded pointer. No button is added
        // when the helper returns null.
        QPointer<ActionEditor> self(this);
        if (QWidget* browse = PickerFields::policyTriggerBrowseButton(
                m_pickers,
                [self](const QString& trigger) {
                    if (self)
                        self->pickTrigger(trigger);
                },
                block))
            column->addWidget(browse, 0, Qt::AlignLeft);
        break;
    }
    case ActionKind::installomator:
        // This field receives the binding of the whole action rather than that of a single key,
        // unlike the text fields around it.
        column->addWidget(PickerFields::installomatorLabelField(m_pickers, a, block));
        column->addWidget(new StringListEditor(QStringLiteral("Extra Installomator arguments"),
                                               a.value(QStringLiteral("arguments")),
                                               {.placeholder = QStringLiteral("KEY=value"),
                                                .mono = true,
                                                .reorderable = false,
                                                .addLabel = QStringLiteral("+ Add argument")},
                                               block));
        break;
    case ActionKind::watchPath: {
        column->addWidget(new ConfigTextField(QStringLiteral("Path to watch"),
                                              a.value(QStringLiteral("watchPath")), mono(true), block));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Under watchPath the wait key holds a mode string, while in the wait kind the same key
        // holds a number of seconds. The two fields are not interchangeable, and a change of kind
        // has to replace the value.
        row->addWidget(new ConfigPicker(QStringLiteral("Wait mode"), a.value(QStringLiteral("wait")),
                                        ConfigPicker::plain({"untilExists", "whileExists"}),
                                        {.defaultValue = QStringLiteral("untilExists")}, block),
                       1, Qt::AlignTop);
        row->addWidget(new ConfigNumberField(QStringLiteral("Timeout (s)"),
                                             a.value(QStringLiteral("timeout")),
                                             {.placeholder = QStringLiteral("600")}, block),
                       1, Qt::AlignTop);
        column->addLayout(row);
        break;
    }
    case ActionKind::wait:
        // The defining key: an emptied field keeps the last good number.
        column->addWidget(new ConfigNumberField(QStringLiteral("Wait (seconds)"),
                                                a.value(QStringLiteral("wait")), {.required = true}, block));
        break;
    // This kind and recon have no settings to edit, so their blocks hold an explanation in place
    // of fields.
    case ActionKind::waitForUserEntry:
        column->addWidget(infoCard(
            QStringLiteral(
                "The run pauses at this position until the user clicks Save. Actions above it run while the "
                "form is showing; actions below it wait. Put it first to install nothing until Save. On "
                "Save it sets the computer name and submits inventory, so later policies can be scoped to "
                "the entered data."),
            block));
        break;
    case ActionKind::recon:
        column->addWidget(
            infoCard(QStringLiteral("Runs a Jamf inventory update. Setup Manager already runs recon "
                                    "before and after all actions — you rarely need this."),
                     block));
        break;
    case ActionKind::unknown:
        column->addWidget(infoCard(
            QStringLiteral("This action has no recognized defining key. Pick a kind above to make it valid."),
            block));
        break;
    }
    m_kindLayout->addWidget(block);
    // Remembered so that the next change of kind can delete this block before it adds another.
    m_kindFields = block;
}
