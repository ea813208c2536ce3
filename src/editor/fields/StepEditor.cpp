#include "StepEditor.h"

#include "BoundText.h"
#include "ColorField.h"
#include "ConfigPicker.h"
#include "ConfigTextEditor.h"
#include "ConfigTextField.h"
#include "ConfigToggle.h"
#include "LocalizedTextField.h"
#include "PickerFields.h"
#include "StepKindStyle.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"

#include "catalog_io/BundleCatalog.h"
#include "catalog_io/StepLibrary.h"
#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString stepsKey = QStringLiteral("steps");

// The raw position of the `index`-th dictionary element, or -1.
int rawPosition(const ConfigArray& array, int index) {
    int seen = 0;
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isDict())
            continue;
        if (seen == index)
            return i;
        ++seen;
    }
    return -1;
}

QString displayOf(const std::optional<ConfigValue>& v) {
    return v ? v->displayString().value_or(QString()) : QString();
}

QString textOf(const ConfigDict& d, const QString& key) {
    const ConfigValue* v = d.find(key);
    return v && v->isString() ? v->string() : QString();
}

} // namespace

std::optional<ConfigValue> StepEditor::replacedStep(const std::optional<ConfigValue>& steps, int index,
                                                    const ConfigDict& step) {
    if (!steps || !steps->isArray() || index < 0)
        return std::nullopt;
    ConfigArray array = steps->array();
    const int at = rawPosition(array, index);
    if (at < 0)
        return std::nullopt;
    array[at] = ConfigValue(step);
    return ConfigValue(std::move(array));
}

QStringList StepEditor::ownKeys(StepKind kind) {
    const QStringList open{"item", "openAutomatically", "hide", "buttonLabel"};
    switch (kind) {
    case StepKind::message:
        return {};
    case StepKind::agreement:
        return {"document", "receipt", "buttonLabel", "saveACopy", "showLanguages"};
    case StepKind::open:
        return open;
    case StepKind::defaultApp:
        return {"bundle-id", "urlScheme", "uniformTypeIdentifier", "mayKeepCurrent", "buttonLabel"};
    case StepKind::screensharing:
        return {"bundle-id", "openAutomatically"};
    case StepKind::dock:
        return {"dockAction", "dockItems", "mayKeepCurrent"};
    case StepKind::wallpaper:
        return {"path", "mayKeepCurrent"};
    case StepKind::script: {
        QStringList keys;
        for (const BundleCatalog::ScriptKey& script : BundleCatalog::scriptKeys())
            keys << script.key;
        return keys + open;
    }
    }
    return {};
}

ConfigDict StepEditor::changedKind(const ConfigDict& step, StepKind to) {
    const std::optional<StepKind> from = detectStepKind(step);
    if (from == to)
        return step;
    ConfigDict out = step;
    if (from) {
        const QStringList kept = ownKeys(to);
        for (const QString& key : ownKeys(*from))
            if (!kept.contains(key))
                out.set(key, std::nullopt);
    }
    out.set(QStringLiteral("kind"), ConfigValue(rawValue(to)));
    const ConfigDict fresh = StepLibrary::newStep(to);
    for (const QString& key : fresh.keys()) {
        if (key == QLatin1String("identifier") || key == QLatin1String("kind") || out.find(key))
            continue;
        out.set(key, fresh.value(key));
    }
    return out;
}

QString StepEditor::slug(const QString& title) {
    const QString lower = title.toLower();
    QString out;
    bool pending = false;
    for (int i = 0; i < lower.size();) {
        const char32_t c = lower.at(i).isHighSurrogate() && i + 1 < lower.size()
                               ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1))
                               : char32_t(lower.at(i).unicode());
        const int width = c > 0xFFFF ? 2 : 1;
        if (QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing) {
            if (pending && !out.isEmpty())
                out += QLatin1Char('-');
            pending = false;
            out += lower.mid(i, width);
        } else {
            pending = true;
        }
        i += width;
    }
    return out;
}

StepEditor::StepEditor(ProjectModel& model, int index, const PickerContext& pickers, QWidget* parent)
    : ItemEditor(QStringLiteral("step"), QStringLiteral("kindTitle"), parent), m_model(model), m_index(index),
      m_pickers(pickers), m_chooseDocument(StepFieldSets::panelDocumentChooser(*pickers.panels)) {
    setObjectName(QStringLiteral("stepEditor"));
    QPointer<ProjectModel> project(&model);
    auto read = [project, index]() {
        const ConfigDict* step = project ? project->item(Domain::setupChecklist, index) : nullptr;
        return step ? *step : ConfigDict();
    };
    auto write = [project, index](const ConfigDict& dict) {
        if (!project)
            return;
        ConfigDict config = project->setupChecklist();
        const std::optional<ConfigValue> steps = replacedStep(config.value(stepsKey), index, dict);
        if (!steps)
            return; // the step went away: nothing is created
        config.set(stepsKey, steps);
        project->setSetupChecklist(config);
    };
    m_step = DictBinding(read, write, DictBinding::domain(model, Domain::setupChecklist).observer(),
                         stepsKey + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));

    QVBoxLayout* column = this->column();
    QWidget* content = this->content();
    m_description = new ToneLabel(QString(), Tokens::system(12), ToneLabel::secondary(), content);
    m_description->setObjectName(QStringLiteral("step.description"));
    m_description->setWordWrap(true);
    addUnderHeader(m_description);
    connect(kindPicker(), &QComboBox::activated, this,
            [this](int i) { changeKind(stepKindFromRaw(kindPicker()->itemData(i).toString())); });

    column->addWidget(commonFields(content));
    m_kindBox = new QVBoxLayout;
    m_kindBox->setSpacing(10);
    column->addLayout(m_kindBox);
    column->addStretch(1);

    m_lastTitle = m_step.get().value(QStringLiteral("title"));
    m_step.observe(this, [this] {
        titleChanged();
        refresh();
    });
    refresh();
}

QWidget* StepEditor::commonFields(QWidget* parent) {
    const DictBinding& s = m_step;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("step.commonFields"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* idColumn = new QVBoxLayout;
    idColumn->setSpacing(4);
    idColumn->addWidget(new FieldHeader(QStringLiteral("Identifier"),
                                        QStringLiteral("— unique, used for status tracking"), box));
    m_identifier = new FieldChrome(true, box);
    bindText(m_identifier, s.value(QStringLiteral("identifier")), false);
    m_identifier->setObjectName(QStringLiteral("step.identifier"));
    idColumn->addWidget(m_identifier);
    m_duplicate = new ToneLabel(QStringLiteral("Duplicate identifier"), Tokens::help(),
                                ToneLabel::fixed(Tokens::error()), box);
    m_duplicate->setObjectName(QStringLiteral("step.duplicateIdentifier"));
    idColumn->addWidget(m_duplicate);
    column->addLayout(idColumn);

    column->addWidget(
        new LocalizedTextField(QStringLiteral("Title"), s.value(QStringLiteral("title")), QString(), box));
    column->addWidget(new ConfigTextEditor(QStringLiteral("Message (markdown)"),
                                           s.value(QStringLiteral("message")), {.rows = 3}, box));
    column->addWidget(PickerFields::iconPickerField(
        m_pickers, QStringLiteral("Icon (sidebar, 36×36)"), s.value(QStringLiteral("icon")),
        QStringLiteral("default depends on kind"), PickerFields::ImageRole::icon, box));
    column->addWidget(new ColorField(
        QStringLiteral("Icon color"), s.value(QStringLiteral("iconColor")),
        {.placeholder = QStringLiteral("##teal · #hex"), .namedOptions = NamedColors::names()}, box));
    const ValueBinding rawPosition = s.value(QStringLiteral("windowPosition"));
    const ValueBinding position(
        [rawPosition]() -> std::optional<ConfigValue> {
            std::optional<ConfigValue> v = rawPosition.get();
            if (v && v->isString() && v->string() == QLatin1String("center"))
                return std::nullopt;
            return v;
        },
        [rawPosition](const std::optional<ConfigValue>& v) { rawPosition.set(v); }, s.observer());
    column->addWidget(new ConfigPicker(QStringLiteral("Window position"), position,
                                       ConfigPicker::plain({"left", "right", "focus"}),
                                       {.emptyTitle = QStringLiteral("center (default)")}, box));
    column->addWidget(
        new ConfigTextField(QStringLiteral("Image (step area, ~630×440)"), s.value(QStringLiteral("image")),
                            {.placeholder = QStringLiteral("/Library/Branding/Brand.png · https://"),
                             .mono = true,
                             .help = QStringLiteral("Empty shows the step's icon.")},
                            box));
    column->addWidget(new ConfigTextField(
        QStringLiteral("Movie (looping, muted)"), s.value(QStringLiteral("movie")),
        {.placeholder = QStringLiteral("/Library/Branding/Intro.mov · https://…mp4"), .mono = true}, box));
    m_movieToggles = new QWidget(box);
    m_movieToggles->setObjectName(QStringLiteral("step.movieToggles"));
    auto* toggles = new QHBoxLayout(m_movieToggles);
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->setSpacing(14);
    for (const char* key : {"autoplay", "loop", "mute"}) {
        QString title = QString::fromLatin1(key);
        title[0] = title[0].toUpper();
        toggles->addWidget(
            new ConfigToggle(title, s.value(QString::fromLatin1(key)), true, std::nullopt, m_movieToggles));
    }
    toggles->addStretch(1);
    column->addWidget(m_movieToggles);

    auto* sidebarColumn = new QVBoxLayout;
    sidebarColumn->setSpacing(4);
    sidebarColumn->addWidget(new Eyebrow(QStringLiteral("Show sidebar"), box));
    const ValueBinding rawSidebar = s.value(QStringLiteral("showSidebar"));
    const ValueBinding sidebar(
        [rawSidebar]() -> std::optional<ConfigValue> {
            const std::optional<ConfigValue> v = rawSidebar.get();
            if (!v || !v->isBool())
                return std::nullopt;
            return ConfigValue(*v->asBool() ? QStringLiteral("true") : QStringLiteral("false"));
        },
        [rawSidebar](const std::optional<ConfigValue>& v) {
            if (!v || !v->isString() || v->string().isEmpty())
                rawSidebar.set(std::nullopt);
            else
                rawSidebar.set(ConfigValue(v->string() == QLatin1String("true")));
        },
        s.observer());
    sidebarColumn->addWidget(new ConfigPicker(QStringLiteral("Show sidebar"), sidebar,
                                              {{"true", "always"}, {"false", "never"}},
                                              {.emptyTitle = QStringLiteral("follows window position"),
                                               .showsTitle = false,
                                               .identifier = QStringLiteral("step.showSidebar")},
                                              box));
    column->addLayout(sidebarColumn);

    m_focusFields = new QWidget(box);
    m_focusFields->setObjectName(QStringLiteral("step.focusFields"));
    auto* focus = new QVBoxLayout(m_focusFields);
    focus->setContentsMargins(0, 0, 0, 0);
    focus->setSpacing(12);
    focus->addWidget(new ConfigTextField(
        QStringLiteral("Focus background (this step)"), s.value(QStringLiteral("background")),
        {.placeholder = QStringLiteral("wallpaper · /path · https://"),
         .mono = true,
         .help = QStringLiteral("Empty inherits the focus-mode background of all steps.")},
        m_focusFields));
    focus->addWidget(new ConfigToggle(QStringLiteral("Blur"), s.value(QStringLiteral("blur")), false,
                                      std::nullopt, m_focusFields));
    column->addWidget(m_focusFields);
    return box;
}

std::optional<StepKind> StepEditor::kind() const {
    return detectStepKind(m_step.get());
}

bool StepEditor::isDuplicateIdentifier() const {
    const ConfigDict* step = m_model.item(Domain::setupChecklist, m_index);
    if (!step)
        return false;
    const QString id = textOf(*step, QStringLiteral("identifier"));
    if (id.isEmpty())
        return false;
    const ConfigValue* steps = m_model.setupChecklist().find(stepsKey);
    int i = -1;
    for (const ConfigValue& element : steps ? steps->array() : ConfigArray()) {
        if (!element.isDict())
            continue;
        ++i;
        const ConfigValue* other = element.dict().find(QStringLiteral("identifier"));
        if (i != m_index && other && other->isString() && other->string() == id)
            return true;
    }
    return false;
}

void StepEditor::changeKind(std::optional<StepKind> to) {
    if (!to)
        return;
    const ConfigDict step = m_step.get();
    const ConfigDict changed = changedKind(step, *to);
    if (changed != step)
        m_step.set(changed);
}

void StepEditor::titleChanged() {
    const ConfigDict step = m_step.get();
    const std::optional<ConfigValue> title = step.value(QStringLiteral("title"));
    if (title == m_lastTitle || m_filling)
        return;
    const QString oldSlug = slug(displayOf(m_lastTitle));
    m_lastTitle = title;
    const QString newSlug = slug(displayOf(title));
    const QString current = textOf(step, QStringLiteral("identifier"));
    if (newSlug.isEmpty() || (!current.isEmpty() && current != oldSlug) || current == newSlug)
        return;
    QList<ConfigDict> others = m_model.items(Domain::setupChecklist);
    if (m_index < 0 || m_index >= others.size())
        return;
    others.removeAt(m_index);
    ConfigDict filled = step;
    filled.set(QStringLiteral("identifier"), ConfigValue(StepLibrary::uniqueIdentifier(newSlug, others)));
    m_filling = true;
    m_step.set(filled);
    m_filling = false;
}

void StepEditor::refresh() {
    const ConfigDict step = m_step.get();
    const std::optional<StepKind> k = detectStepKind(step);
    const StepKindStyle& style = StepKindStyle::of(k);
    const QString title = displayOf(step.value(QStringLiteral("title")));
    // A step of no known kind, like a colour text that reads as none, takes the system accent.
    const std::optional<QColor> accent = k ? colorFromHex(style.colorHex) : std::nullopt;
    showHeader(step.value(QStringLiteral("icon")), accent, style.fallbackIcon,
               title.isEmpty() ? style.title : title, style.title + QStringLiteral(" step"));
    m_description->setText(style.description);

    {
        QComboBox* picker = kindPicker();
        const QSignalBlocker block(picker);
        picker->clear();
        if (!k)
            picker->addItem(QStringLiteral("Unknown"), QString());
        for (StepKind each : allStepKinds())
            picker->addItem(StepKindStyle::of(each).title, rawValue(each));
        picker->setCurrentIndex(picker->findData(k ? rawValue(*k) : QString()));
    }

    const bool duplicate = isDuplicateIdentifier();
    m_identifier->setInvalid(duplicate);
    m_duplicate->setVisible(duplicate);
    m_movieToggles->setVisible(!displayOf(step.value(QStringLiteral("movie"))).isEmpty());
    const ConfigValue* position = step.find(QStringLiteral("windowPosition"));
    m_focusFields->setVisible(position && position->isString() &&
                              position->string() == QLatin1String("focus"));
    if (!m_shownKind || *m_shownKind != k)
        buildKindFields();
}

void StepEditor::buildKindFields() {
    const std::optional<StepKind> k = kind();
    m_shownKind = k;
    if (m_kindFields) {
        m_kindFields->hide();
        m_kindFields->deleteLater();
        m_kindFields = nullptr;
    }
    QWidget* box = StepFieldSets::fields(k, m_step, m_chooseDocument, this);
    if (!box)
        return;
    box->setObjectName(QStringLiteral("step.kindFields"));
    m_kindFields = box;
    m_kindBox->addWidget(box);
}
