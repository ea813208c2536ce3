#include "WelcomeSection.h"

#include "catalog_io/BundleCatalog.h"
#include "editor/fields/ColorField.h"
#include "editor/fields/ConfigNumberField.h"
#include "editor/fields/ConfigTextField.h"
#include "editor/fields/ConfigToggle.h"
#include "editor/fields/LocalizedTextField.h"
#include "editor/fields/QuickAddPill.h"
#include "editor/fields/StringListEditor.h"
#include "editor/pickers/WrapLayout.h"
#include "look/LayoutItems.h"
#include "model/DictBinding.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace {

QHBoxLayout* row() {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    return line;
}

} // namespace

WelcomeSection::WelcomeSection(ProjectModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("welcomeSection"));
    const DictBinding w = DictBinding::domain(model, Domain::welcome);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto toggle = [&](const QString& title, const QString& key) {
        column->addWidget(new ConfigToggle(title, w.value(key), true, std::nullopt, this));
    };
    toggle(QStringLiteral("Show the full-screen Welcome"), QStringLiteral("showWelcome"));
    column->addWidget(new LocalizedTextField(QStringLiteral("Title"), w.value(QStringLiteral("title")),
                                             QStringLiteral("Welcome"), this));
    QHBoxLayout* font = row();
    font->addWidget(new ConfigTextField(QStringLiteral("Title font"), w.value(QStringLiteral("titleFont")),
                                        {.placeholder = QStringLiteral("SF Pro Rounded")}, this),
                    1, Qt::AlignTop);
    auto* size = new ConfigNumberField(QStringLiteral("Size"), w.value(QStringLiteral("titleFontSize")),
                                       {.placeholder = QStringLiteral("60")}, this);
    size->setFixedWidth(64);
    font->addWidget(size, 0, Qt::AlignTop);
    font->addWidget(new ConfigTextField(QStringLiteral("Style"), w.value(QStringLiteral("titleFontStyle")),
                                        {.placeholder = QStringLiteral("semibold")}, this),
                    1, Qt::AlignTop);
    column->addLayout(font);
    column->addWidget(new ConfigTextField(
        QStringLiteral("Background image"), w.value(QStringLiteral("background")),
        {.placeholder = QStringLiteral("wallpaper"),
         .mono = true,
         .help = QStringLiteral("wallpaper, or a picture's path (/Library/Desktop Pictures/Jamf.png).")},
        this));
    toggle(QStringLiteral("Blur background"), QStringLiteral("blur"));
    QHBoxLayout* colors = row();
    colors->addWidget(
        new ColorField(QStringLiteral("Title color"), w.value(QStringLiteral("titleColor")),
                       {.placeholder = QStringLiteral("auto"), .namedOptions = NamedColors::names()}, this),
        1, Qt::AlignTop);
    colors->addWidget(
        new ColorField(QStringLiteral("Button color"), w.value(QStringLiteral("buttonColor")),
                       {.placeholder = QStringLiteral("auto"), .namedOptions = NamedColors::names()}, this),
        1, Qt::AlignTop);
    column->addLayout(colors);
    toggle(QStringLiteral("Show \"Change Language\" chooser"), QStringLiteral("showLanguages"));

    auto* languageBlock = new QVBoxLayout;
    languageBlock->setSpacing(6);
    m_languages = new StringListEditor(
        QStringLiteral("Languages offered (order = list order)"), w.value(QStringLiteral("languages")),
        {.placeholder = QStringLiteral("en-US"), .mono = true, .firstIsDefault = true}, this);
    languageBlock->addWidget(m_languages);
    m_pills = new QWidget(this);
    m_pills->setObjectName(QStringLiteral("welcome.languagePills"));
    new WrapLayout(4, m_pills);
    languageBlock->addWidget(m_pills);
    column->addLayout(languageBlock);

    column->addWidget(new ConfigTextField(QStringLiteral("Secondary (fallback) language"),
                                          w.value(QStringLiteral("secondaryLanguageCode")),
                                          {.placeholder = QStringLiteral("en-US"), .mono = true}, this));
    column->addWidget(new StringListEditor(QStringLiteral("Excluded accounts (no Welcome, no auto-launch)"),
                                           w.value(QStringLiteral("excludedAccounts")),
                                           {.placeholder = QStringLiteral("localadmin"), .mono = true},
                                           this));
    column->addWidget(
        new ConfigTextField(QStringLiteral("Open when finished"), w.value(QStringLiteral("openWhenFinished")),
                            {.placeholder = QStringLiteral("com.jamf.setupchecklist (default)"),
                             .mono = true,
                             .help = QStringLiteral("Leave empty for the default (Setup Checklist). Set to "
                                                    "an empty string in the XML to launch nothing.")},
                            this));

    connect(&model, &ProjectModel::welcomeChanged, this, &WelcomeSection::refreshLanguages);
    refreshLanguages();
}

QStringList WelcomeSection::languages() const {
    const ConfigValue* v = m_model.welcome().find(QStringLiteral("languages"));
    return v ? v->stringList() : QStringList();
}

void WelcomeSection::addLanguage(const QString& code) {
    ConfigDict w = m_model.welcome();
    w.set(QStringLiteral("languages"), ConfigValue::strings(languages() << code));
    m_model.setWelcome(w);
}

void WelcomeSection::refreshLanguages() {
    const QStringList current = languages();
    m_languages->setNote(current.isEmpty() ? std::nullopt
                                           : std::optional<QString>(QStringLiteral("first = default")));
    QStringList missing;
    for (const QString& code : BundleCatalog::languages())
        if (!current.contains(code))
            missing << code;
    QStringList shown;
    for (QuickAddPill* pill : m_pills->findChildren<QuickAddPill*>(Qt::FindDirectChildrenOnly))
        shown << pill->text();
    if (shown != missing) {
        QLayout* wrap = m_pills->layout();
        LayoutItems::destroy(wrap);
        for (const QString& code : missing) {
            auto* pill = new QuickAddPill(code, std::nullopt, m_pills);
            pill->setToolTip(QString());
            connect(pill, &QPushButton::clicked, this, [this, code] { addLanguage(code); });
            wrap->addWidget(pill);
        }
    }
    m_pills->setVisible(!missing.isEmpty());
}
