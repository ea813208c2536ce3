#include "IconPickerCard.h"

#include "ColorDotButton.h"
#include "IconDropZone.h"
#include "IconServiceHosts.h"
#include "IconSwatchButton.h"
#include "IconTabButton.h"
#include "JamfIconLibraryPopover.h"
#include "WrapLayout.h"

#include "editor/preview/IconSourceView.h"
#include "look/CardShape.h"
#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/NamedColors.h"
#include "model/TextTrim.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QVBoxLayout* tabColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

QWidget* wrapped(WrapLayout*& layout, qreal spacing) {
    auto* host = new QWidget;
    layout = new WrapLayout(spacing, host);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    host->setSizePolicy(policy);
    return host;
}

// The symbol of a swatch: 14 points in the primary colour, in an 18-point frame.
class SwatchSymbol : public QWidget {
public:
    explicit SwatchSymbol(const QString& name) : m_name(name) { setFixedSize(18, 18); }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPixmap pixmap =
            Symbols::pixmap(m_name, 14, Tokens::ink(Tokens::isDark(palette())), devicePixelRatioF());
        p.drawPixmap(2, 2, pixmap);
    }

private:
    QString m_name;
};

} // namespace

IconPickerCard::IconPickerCard(const PickerContext& context, ValueBinding value, IconImageRole role,
                               QWidget* parent)
    : QWidget(parent), m_context(context), m_model(value), m_value(std::move(value)), m_role(role) {
    setObjectName(QStringLiteral("iconPickerCard"));
    build();
    m_value.observe(this, [this] { valueChanged(); });
    refresh();
}

IconPickerCard::~IconPickerCard() {
    if (m_sheet)
        m_sheet->deleteLater();
}

const QStringList& IconPickerCard::symbols() {
    static const QStringList names{
        "terminal",
        "gearshape",
        "gearshape.2",
        "wrench.and.screwdriver",
        "hammer",
        "arrow.down.circle",
        "arrow.down.app",
        "arrow.triangle.2.circlepath",
        "folder",
        "doc.text",
        "doc.on.doc",
        "hourglass",
        "clock",
        "timer",
        "person.crop.circle",
        "person.2",
        "person.badge.key",
        "key",
        "lock",
        "lock.shield",
        "shield",
        "checkmark.shield",
        "checkmark.circle",
        "checkmark.seal",
        "xmark.circle",
        "exclamationmark.triangle",
        "info.circle",
        "questionmark.circle",
        "star",
        "heart",
        "bell",
        "envelope",
        "message",
        "bubble.left.and.bubble.right",
        "phone",
        "globe",
        "network",
        "wifi",
        "antenna.radiowaves.left.and.right",
        "icloud",
        "icloud.and.arrow.down",
        "externaldrive",
        "internaldrive",
        "desktopcomputer",
        "laptopcomputer",
        "macbook",
        "display",
        "printer",
        "keyboard",
        "cpu",
        "memorychip",
        "app.badge",
        "square.grid.2x2",
        "list.bullet",
        "paintbrush",
        "photo",
        "camera",
        "video",
        "music.note",
        "speaker.wave.2",
        "map",
        "building.2",
        "briefcase",
        "graduationcap",
        "cart",
        "tag",
    };
    return names;
}

const QStringList& IconPickerCard::appPresets() {
    static const QStringList names{"Google Chrome", "Firefox",         "Slack",       "zoom.us",
                                   "Safari",        "App Store",       "JamfProtect", "Self Service",
                                   "Xcode",         "Microsoft Teams", "1Password"};
    return names;
}

QString IconPickerCard::appPath(const QString& name) {
    return QStringLiteral("/Applications/") + name + QStringLiteral(".app");
}

QStringList IconPickerCard::filteredSymbols(const QString& query) {
    const QString needle = trimmedSpacesAndTabs(query).toLower();
    if (needle.isEmpty())
        return symbols();
    QStringList out;
    for (const QString& name : symbols()) {
        if (name.contains(needle))
            out.append(name);
    }
    return out;
}

bool IconPickerCard::customSymbolIsValid(const QString& query) {
    const QString name = trimmedSpacesAndTabs(query);
    // The table ignores a "symbol:" prefix; a name that carries one is no symbol name.
    if (name.isEmpty() || symbols().contains(name) || name.startsWith(QLatin1String("symbol:")))
        return false;
    return Symbols::hasEntry(name);
}

std::optional<IconPickerTab> IconPickerCard::followedTab(std::optional<IconPickerTab> detected,
                                                         IconPickerTab active) {
    if (!detected || *detected == active)
        return std::nullopt;
    if (*detected == IconPickerTab::url && active == IconPickerTab::jamf)
        return std::nullopt;
    if (*detected == IconPickerTab::file && active == IconPickerTab::app)
        return std::nullopt;
    return detected;
}

IconPickerTab IconPickerCard::activeTab() const {
    if (m_tab)
        return *m_tab;
    return IconPickerTabs::detect(m_model.lightString()).value_or(IconPickerTab::symbol);
}

FieldChrome* IconPickerCard::lightField(const QString& placeholder, const QString& name) {
    auto* field = new FieldChrome(placeholder, true);
    field->setObjectName(name);
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.writeLight(text); });
    m_lightFields.append(field);
    return field;
}

void IconPickerCard::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    const QList<IconPickerTab>& tabs = IconPickerTabs::allCases();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const IconPickerTab tab = tabs.at(i);
        auto* button = new IconTabButton(IconPickerTabs::title(tab));
        button->setObjectName(QStringLiteral("iconTab.") + IconPickerTabs::title(tab));
        connect(button, &QAbstractButton::clicked, this, [this, tab] { setTab(tab); });
        m_tabButtons.insert(tab, button);
        grid->addWidget(button, int(i / 3), int(i % 3));
    }
    column->addLayout(grid);

    // Only the active tab's page is shown; hidden pages take no room (a stacked
    // layout would be as tall as its tallest page).
    auto* pages = new QWidget;
    auto* stack = new QVBoxLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<IconPickerTab, QWidget*>> built{
        {IconPickerTab::symbol, buildSymbolTab()}, {IconPickerTab::app, buildAppTab()},
        {IconPickerTab::url, buildURLTab()},       {IconPickerTab::file, buildFileTab()},
        {IconPickerTab::color, buildColorTab()},   {IconPickerTab::jamf, buildJamfTab()},
    };
    for (const auto& [tab, page] : built) {
        m_pages.insert(tab, page);
        stack->addWidget(page);
    }
    column->addWidget(pages);

    m_darkToggle = new QCheckBox(QStringLiteral("Separate dark-mode source"));
    m_darkToggle->setObjectName(QStringLiteral("iconPicker.darkToggle"));
    m_darkToggle->setFont(Tokens::help());
    connect(m_darkToggle, &QCheckBox::clicked, this, [this] { m_model.toggleDark(); });
    column->addWidget(m_darkToggle);
    m_darkField = new FieldChrome(QStringLiteral("Dark mode: symbol:… / https:// / /path"), true);
    m_darkField->setObjectName(QStringLiteral("iconPicker.dark"));
    connect(m_darkField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.writeDark(text); });
    column->addWidget(m_darkField);
}

QWidget* IconPickerCard::buildSymbolTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    auto* search = new FieldChrome(QStringLiteral("Search, or type any SF Symbol name"), false);
    search->setObjectName(QStringLiteral("iconPicker.symbolSearch"));
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_symbolQuery = text;
        applySymbolQuery();
    });
    column->addWidget(search);
    WrapLayout* wrap = nullptr;
    column->addWidget(wrapped(wrap, 4));
    for (const QString& name : symbols()) {
        auto* swatch = new IconSwatchButton(new SwatchSymbol(name), name);
        swatch->setObjectName(QStringLiteral("swatch.") + name);
        connect(swatch, &QAbstractButton::clicked, this,
                [this, name] { m_model.writeLight(QStringLiteral("symbol:") + name); });
        m_symbolSwatches.insert(name, swatch);
        wrap->addWidget(swatch);
    }
    // Swatches in catalogue order: the map is sorted by name, the layout is not.
    m_useSymbol = new DashedAddButton(QStringLiteral("Use symbol:"));
    connect(m_useSymbol, &QAbstractButton::clicked, this,
            [this] { m_model.writeLight(QStringLiteral("symbol:") + trimmedSpacesAndTabs(m_symbolQuery)); });
    column->addWidget(m_useSymbol, 0, Qt::AlignLeft);
    column->addWidget(new HelpText(QStringLiteral("Any SF Symbol name works — it is rendered on the Mac at "
                                                  "run time. Look names up in the SF Symbols app.")));
    applySymbolQuery();
    return page;
}

QWidget* IconPickerCard::buildAppTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    const auto installed = [this](const QString& path) {
        return m_context.appIsInstalled ? m_context.appIsInstalled(path) : QFileInfo(path).isDir();
    };
    const bool anyInstalled = std::any_of(appPresets().begin(), appPresets().end(),
                                          [&](const QString& name) { return installed(appPath(name)); });
    // Without any of the apps on disk every swatch would be the same nameless
    // placeholder glyph.
    if (!anyInstalled) {
        auto* none = new HelpText(QStringLiteral("No apps found in /Applications."));
        none->setObjectName(QStringLiteral("iconPicker.noApps"));
        column->addWidget(none);
    }
    WrapLayout* wrap = nullptr;
    column->addWidget(wrapped(wrap, 4));
    for (const QString& name : anyInstalled ? appPresets() : QStringList()) {
        const QString path = appPath(name);
        auto* icon = new IconSourceView(ConfigValue(path), 20, std::nullopt, std::nullopt, false);
        auto* swatch = new IconSwatchButton(icon, name);
        swatch->setObjectName(QStringLiteral("swatch.") + name);
        connect(swatch, &QAbstractButton::clicked, this, [this, path] { m_model.writeLight(path); });
        m_appSwatches.insert(path, swatch);
        wrap->addWidget(swatch);
    }
    column->addWidget(lightField(QStringLiteral("/Applications/Name.app"), QStringLiteral("iconPicker.app")));
    column->addWidget(new HelpText(QStringLiteral(
        "Uses the app's own icon. The app must already be on disk when this shows — otherwise use a URL.")));
    return page;
}

QWidget* IconPickerCard::buildURLTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    column->addWidget(lightField(QStringLiteral("https://…/icon.png"), QStringLiteral("iconPicker.url")));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* templateButton = new LookButton(QStringLiteral("Jamf Pro icon URL template"),
                                          LookButton::Style::bordered, LookButton::Size::small);
    templateButton->setObjectName(QStringLiteral("iconPicker.urlTemplate"));
    connect(templateButton, &QAbstractButton::clicked, this,
            [this] { m_model.writeLight(IconServiceHosts::jamfIconURLTemplate()); });
    row->addWidget(templateButton);
    row->addStretch(1);
    column->addLayout(row);
    if (m_role != IconImageRole::icon) {
        column->addWidget(new HelpText(QStringLiteral("Jamf's icon service scales images to 512 px on the "
                                                      "long edge, so a banner (800×233) or a full-screen "
                                                      "background hosted there will render undersized. Host "
                                                      "those on a web server or ship them in a branding "
                                                      "package and use the File tab.")));
    }
    column->addWidget(new HelpText(QStringLiteral("Any https image URL, downloaded at run time. For icons "
                                                  "already in Jamf Pro, use the Jamf Pro tab.")));
    return page;
}

QWidget* IconPickerCard::buildFileTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    column->addWidget(
        lightField(QStringLiteral("/Library/Branding/icon.png"), QStringLiteral("iconPicker.file")));
    column->addWidget(
        new HelpText(QStringLiteral("Absolute path to a png/jpg/pdf/svg on disk. Ship it in a branding pkg "
                                    "that sorts alphabetically before \"Setup Manager\" in the PreStage.")));
    return page;
}

QWidget* IconPickerCard::buildColorTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    WrapLayout* wrap = nullptr;
    column->addWidget(wrapped(wrap, 6));
    for (const QString& name : NamedColors::pickerSwatches()) {
        const QString spec = QStringLiteral("##") + name;
        auto* dot = new ColorDotButton(name);
        dot->setObjectName(QStringLiteral("iconColor.") + name);
        connect(dot, &QAbstractButton::clicked, this, [this, spec] { m_model.writeLight(spec); });
        m_colorDots.insert(spec, dot);
        wrap->addWidget(dot);
    }
    column->addWidget(lightField(QStringLiteral("#FF00AA or ##teal"), QStringLiteral("iconPicker.color")));
    column->addWidget(new HelpText(
        QStringLiteral("A flat color tile — useful as a placeholder while artwork is pending.")));
    return page;
}

QWidget* IconPickerCard::buildJamfTab() {
    auto* page = new QWidget;
    QVBoxLayout* column = tabColumn(page);
    column->addWidget(lightField(QStringLiteral("https://") + IconServiceHosts::jamfIcons() +
                                     QStringLiteral("/icon/hash_…"),
                                 QStringLiteral("iconPicker.jamf")));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (JamfIconLibrarySource source : JamfIconLibrarySources::allCases()) {
        const QString title = JamfIconLibrarySources::title(source);
        auto* button = new LookButton(title, LookButton::Style::bordered, LookButton::Size::small);
        button->setObjectName(QStringLiteral("jamfBrowser.") + title);
        connect(button, &QAbstractButton::clicked, this, [this, source] { openLibrary(source); });
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    if (m_context.project) {
        auto* zone = new IconDropZone(m_context, m_role == IconImageRole::icon);
        connect(zone, &IconDropZone::uploaded, this, [this](const QString& url) { m_model.writeLight(url); });
        column->addWidget(zone);
    }
    column->addWidget(new HelpText(QStringLiteral("Jamf Pro icons: already in your tenant. App Installers: "
                                                  "Jamf's app icons, public, nothing to upload.")));
    return page;
}

void IconPickerCard::openLibrary(JamfIconLibrarySource source) {
    if (m_sheet)
        m_sheet->deleteLater();
    auto* sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("jamfLibrarySheet"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_context.project) {
        auto* library = new JamfIconLibraryPopover(m_context, source, true, sheet);
        layout->addWidget(library);
        connect(library, &JamfIconLibraryPopover::closeRequested, sheet, &QDialog::reject);
        connect(library, &JamfIconLibraryPopover::settingsRequested, this,
                &IconPickerCard::settingsRequested);
        connect(library, &JamfIconLibraryPopover::picked, this, [this, sheet](const QString& url) {
            m_model.writeLight(url);
            sheet->accept();
        });
    } else {
        // Outside a document window there is no project to record icons in.
        sheet->setFixedSize(JamfIconLibraryPopover::sheetWidth, JamfIconLibraryPopover::sheetHeight);
    }
    m_sheet = sheet;
    sheet->open();
}

void IconPickerCard::setTab(IconPickerTab tab) {
    m_tab = tab;
    refresh();
}

void IconPickerCard::valueChanged() {
    if (const auto moved = followedTab(IconPickerTabs::detect(m_model.lightString()), activeTab()))
        m_tab = moved;
    refresh();
}

void IconPickerCard::applySymbolQuery() {
    const QStringList shown = filteredSymbols(m_symbolQuery);
    for (auto it = m_symbolSwatches.cbegin(); it != m_symbolSwatches.cend(); ++it)
        it.value()->setVisible(shown.contains(it.key()));
    const bool custom = customSymbolIsValid(m_symbolQuery);
    m_useSymbol->setVisible(custom);
    if (custom)
        m_useSymbol->setTitle(QStringLiteral("Use symbol:") + trimmedSpacesAndTabs(m_symbolQuery));
}

void IconPickerCard::refresh() {
    const IconPickerTab active = activeTab();
    for (auto it = m_tabButtons.cbegin(); it != m_tabButtons.cend(); ++it)
        it.value()->setChecked(it.key() == active);
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        it.value()->setVisible(it.key() == active);

    const QString light = m_model.lightString();
    for (FieldChrome* field : std::as_const(m_lightFields))
        field->setTextIfChanged(light);
    for (auto it = m_symbolSwatches.cbegin(); it != m_symbolSwatches.cend(); ++it)
        it.value()->setChecked(light == QStringLiteral("symbol:") + it.key());
    for (auto it = m_appSwatches.cbegin(); it != m_appSwatches.cend(); ++it)
        it.value()->setChecked(light == it.key());
    for (auto it = m_colorDots.cbegin(); it != m_colorDots.cend(); ++it)
        it.value()->setChecked(light == it.key());

    const bool lightDark = m_model.hasDarkVariant();
    m_darkToggle->setChecked(lightDark);
    m_darkField->setVisible(lightDark);
    if (lightDark)
        m_darkField->setTextIfChanged(m_model.darkString());
}

void IconPickerCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    paintCardShape(p, rect(), 9, Tokens::panelBackground(dark), Tokens::cardBorder(dark));
}
