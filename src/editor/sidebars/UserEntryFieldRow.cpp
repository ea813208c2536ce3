#include "UserEntryFieldRow.h"

#include "editor/fields/BoundText.h"
#include "editor/fields/FieldSurface.h"
#include "editor/fields/PickerFields.h"
#include "editor/fields/StringListEditor.h"
#include "look/FieldChrome.h"
#include "look/ToggleSwitch.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ProjectModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

UserEntryFieldRow::UserEntryFieldRow(ProjectModel& model, const QString& key, const QString& name,
                                     const PickerContext& pickers, QWidget* parent)
    : QWidget(parent), m_key(key),
      m_value(DictBinding::domain(model, Domain::setupManager).valueAt({QStringLiteral("userEntry"), key})) {
    setObjectName(QStringLiteral("userEntry.") + key);
    const ValueBinding value = m_value;
    m_fieldDict = DictBinding(
        [value]() {
            const std::optional<ConfigValue> v = value.get();
            if (!v)
                return ConfigDict();
            if (v->isDict())
                return v->dict();
            if (v->isString())
                return ConfigDict{{QStringLiteral("default"), v->string()}};
            return ConfigDict();
        },
        [value](const ConfigDict& dict) { value.set(ConfigValue(dict)); },
        [value](QObject* receiver, std::function<void()> changed) {
            return value.observe(receiver, std::move(changed));
        },
        value.keyPath());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 2, 0, 2);
    header->setSpacing(6);
    header->addWidget(new ToneLabel(name, Tokens::field(), ToneLabel::primary(), this));
    header->addWidget(new ToneLabel(key, Tokens::mono(), ToneLabel::tertiary(), this));
    header->addStretch(1);
    m_toggle = new ToggleSwitch(QString(), this);
    m_toggle->setObjectName(QStringLiteral("userEntry.toggle.") + key);
    m_toggle->setAccessibleName(name);
    header->addWidget(m_toggle);
    column->addLayout(header);
    connect(m_toggle, &QAbstractButton::clicked, this, [this](bool on) {
        m_value.set(on ? std::optional<ConfigValue>(ConfigValue(ConfigDict())) : std::nullopt);
    });

    m_panel = new FieldSurface(Tokens::panelBackground, Tokens::cardBorder, 8, this);
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(8, 8, 8, 8);
    panel->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    struct Text {
        const char* key;
        const char* placeholder;
        bool mono;
    };
    const Text texts[] = {{"label", "Label override", false},
                          {"placeholder", "Placeholder", false},
                          {"default", "Default value", false},
                          {"validation", "Validation regex", true}};
    int i = 0;
    auto textField = [this](const QString& setting, const QString& placeholder, bool mono) {
        auto* field = new FieldChrome(mono, m_panel);
        field->setObjectName(QStringLiteral("userEntry.") + m_key + QLatin1Char('.') + setting);
        field->setPlaceholderText(placeholder);
        field->setMinimumWidth(10);
        bindText(field, m_fieldDict.value(setting), false);
        return field;
    };
    for (const Text& t : texts) {
        grid->addWidget(textField(QString::fromLatin1(t.key), QString::fromUtf8(t.placeholder), t.mono),
                        i / 2, i % 2);
        ++i;
    }
    panel->addLayout(grid);
    panel->addWidget(textField(QStringLiteral("validationMessage"),
                               QStringLiteral("Message when the regex doesn't match"), false));
    if (key == QLatin1String("department") || key == QLatin1String("building")) {
        const DictBinding settings = m_fieldDict;
        auto options = [settings] {
            const std::optional<ConfigValue> v = settings.get().value(QStringLiteral("options"));
            return v ? v->stringList() : QStringList();
        };
        auto add = [settings, options](const QStringList& picked) {
            ConfigDict dict = settings.get();
            dict.set(QStringLiteral("options"), ConfigValue::strings(withNames(options(), picked)));
            settings.set(dict);
        };
        const auto kind = key == QLatin1String("department") ? PickerFields::JamfNames::departments
                                                             : PickerFields::JamfNames::buildings;
        if (QWidget* browse = PickerFields::jamfNamesBrowseButton(pickers, kind, options, add, m_panel))
            panel->addWidget(browse, 0, Qt::AlignLeft);
    }
    m_options = new StringListEditor(QStringLiteral("Options"), m_fieldDict.value(QStringLiteral("options")),
                                     {.placeholder = QStringLiteral("Option value"),
                                      .addLabel = QStringLiteral("+ Add option"),
                                      .firstIsDefault = true},
                                     m_panel);
    m_options->setObjectName(QStringLiteral("userEntry.") + key + QStringLiteral(".options"));
    panel->addWidget(m_options);
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(18, 0, 0, 0);
    indent->addWidget(m_panel);
    column->addLayout(indent);

    m_value.observe(this, [this] { refresh(); });
    refresh();
}

bool UserEntryFieldRow::isAsked() const {
    return m_value.get().has_value();
}

QStringList UserEntryFieldRow::withNames(const QStringList& options, const QStringList& picked) {
    QStringList out = options;
    for (const QString& name : picked)
        if (!options.contains(name) && !out.contains(name))
            out.append(name);
    return out;
}

void UserEntryFieldRow::refresh() {
    const bool asked = isAsked();
    if (m_toggle->isChecked() != asked)
        m_toggle->setChecked(asked);
    m_panel->setVisible(asked);
    const std::optional<ConfigValue> options = m_fieldDict.get().value(QStringLiteral("options"));
    const bool any = options && !options->stringList().isEmpty();
    m_options->setNote(any ? QStringLiteral("first = default") : QStringLiteral("none — free text field"));
}
