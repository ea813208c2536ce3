#include "StepFieldSets.h"

#include "BoundText.h"
#include "BundleSearchPills.h"
#include "ConfigTextField.h"
#include "ConfigToggle.h"
#include "DockChoicesEditor.h"
#include "DockItemsEditor.h"
#include "FieldSurface.h"
#include "LocalizedTextField.h"
#include "ScriptHookField.h"
#include "StringOrArray.h"
#include "StringOrArrayEditor.h"

#include "catalog_io/BundleCatalog.h"
#include "look/Eyebrow.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/FilePanels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace StepFieldSets {

namespace {

const QString appSearchPlaceholder = QStringLiteral("Search apps — Chrome, Outlook, Teams…");

// A column of controls 12 points apart, leading-aligned.
QVBoxLayout* setColumn(QWidget* box) {
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

QStringList listOf(const ValueBinding& value) {
    const std::optional<ConfigValue> v = value.get();
    return v ? v->stringList() : QStringList();
}

// "Add from common apps": offers the apps not yet in `bundle-id` and adds a
// picked one to it.
BundleSearchPills* commonApps(const DictBinding& step, QWidget* parent) {
    const ValueBinding ids = step.value(QStringLiteral("bundle-id"));
    auto* search = new BundleSearchPills(
        QStringLiteral("Add from common apps"), appSearchPlaceholder, [ids] { return listOf(ids); },
        [ids](const BundleEntry& app) { ids.set(StringOrArray::appending(app.bundleID, ids.get())); },
        parent);
    ids.observe(search, [search] { search->refresh(); });
    return search;
}

QList<StringOrArrayEditor::Preset> presets(const QList<BundleCatalog::LabelledValue>& table, bool labelled) {
    QList<StringOrArrayEditor::Preset> out;
    for (const BundleCatalog::LabelledValue& row : table)
        out.append({row.value, labelled ? row.label : row.value});
    return out;
}

// The box that reminds script authors whose rights their scripts run with.
QWidget* scriptWarning(QWidget* parent) {
    auto* box =
        new FieldSurface([](bool) { return Tokens::withOpacity(Tokens::warning(), 0.10); },
                         [](bool) { return Tokens::withOpacity(Tokens::warning(), 0.40); }, 8, parent);
    box->setObjectName(QStringLiteral("step.scriptWarning"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(10, 8, 10, 8);
    auto* text = new ToneLabel(
        QStringLiteral(
            "Scripts run as the user, even in DEBUG mode. Check $DEBUG yourself. Test thoroughly."),
        Tokens::system(12), [](bool dark) { return Tokens::ink(dark); }, box);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    return box;
}

} // namespace

QWidget* agreementFields(const DictBinding& step, const DocumentChooser& chooseDocument, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);

    auto* document = new QVBoxLayout;
    document->setSpacing(4);
    document->addWidget(new Eyebrow(QStringLiteral("Document (txt, rtf, md, pdf)"), box));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* path = new FieldChrome(QStringLiteral("/Library/Legal/EULA.pdf"), true, box);
    path->setObjectName(QStringLiteral("step.document"));
    const ValueBinding documentValue = step.value(QStringLiteral("document"));
    bindText(path, documentValue, false);
    row->addWidget(path, 1);
    auto* choose =
        new LookButton(QStringLiteral("Choose…"), LookButton::Style::bordered, LookButton::Size::small, box);
    choose->setObjectName(QStringLiteral("step.chooseDocument"));
    QObject::connect(choose, &QPushButton::clicked, box, [box, documentValue, chooseDocument] {
        if (!chooseDocument)
            return;
        // The chosen file replaces whatever was there, a per-language dictionary too.
        if (const std::optional<QString> chosen = chooseDocument(box))
            documentValue.set(ConfigValue(*chosen));
    });
    row->addWidget(choose);
    document->addLayout(row);
    document->addWidget(
        new HelpText(QStringLiteral("Localize by switching this to a dict of language → path in "
                                    "the XML; a Languages button appears automatically."),
                     box));
    column->addLayout(document);

    column->addWidget(new LocalizedTextField(QStringLiteral("Checkbox label"),
                                             step.value(QStringLiteral("buttonLabel")),
                                             QStringLiteral("I agree"), box));
    column->addWidget(new ConfigTextField(
        QStringLiteral("Receipt folder"), step.value(QStringLiteral("receipt")),
        {.placeholder = QStringLiteral("/Users/Shared/.com.jamf.setupchecklist/"), .mono = true}, box));
    column->addWidget(new ConfigToggle(QStringLiteral("Show \"Save a Copy…\""),
                                       step.value(QStringLiteral("saveACopy")), true, std::nullopt, box));
    column->addWidget(new ConfigToggle(QStringLiteral("Show language picker (when localized)"),
                                       step.value(QStringLiteral("showLanguages")), true, std::nullopt, box));
    return box;
}

QWidget* openFields(const DictBinding& step, bool isScript, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);
    const ValueBinding item = step.value(QStringLiteral("item"));
    column->addWidget(new ConfigTextField(
        QStringLiteral("Item to open"), item,
        {.placeholder = QStringLiteral("/Applications/App.app"),
         .mono = true,
         .help = QStringLiteral("An app's path, an https:// address or a bundle ID (com.example.app).")},
        box));
    column->addWidget(new BundleSearchPills(
        QStringLiteral("Pick an app by bundle id"), appSearchPlaceholder, {},
        [item](const BundleEntry& app) { item.set(ConfigValue(app.bundleID)); }, box));
    column->addWidget(new LocalizedTextField(QStringLiteral("Button label"),
                                             step.value(QStringLiteral("buttonLabel")),
                                             QStringLiteral("Open …"), box));
    column->addWidget(new ConfigToggle(QStringLiteral("Open automatically when the step shows"),
                                       step.value(QStringLiteral("openAutomatically")), false, std::nullopt,
                                       box));
    column->addWidget(new ConfigToggle(QStringLiteral("Open hidden / in background"),
                                       step.value(QStringLiteral("hide")), false, std::nullopt, box));
    if (!isScript)
        return box;
    column->addWidget(scriptWarning(box));
    column->addWidget(
        new HelpText(QStringLiteral("Scripts get DEBUG, USER and HOME in their environment."), box));
    for (const BundleCatalog::ScriptKey& script : BundleCatalog::scriptKeys())
        column->addWidget(
            new ScriptHookField(script.title, script.key, script.help, step.value(script.key), box));
    return box;
}

QWidget* defaultAppFields(const DictBinding& step, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);
    column->addWidget(new StringOrArrayEditor(
        QStringLiteral("Apps the user can choose (bundle ids)"), step.value(QStringLiteral("bundle-id")),
        {.placeholder = QStringLiteral("com.example.app"), .mono = true, .firstIsDefault = true}, box));
    column->addWidget(commonApps(step, box));
    column->addWidget(new StringOrArrayEditor(QStringLiteral("URL schemes"),
                                              step.value(QStringLiteral("urlScheme")),
                                              {.placeholder = QStringLiteral("http"),
                                               .mono = true,
                                               .quickAdd = presets(BundleCatalog::urlSchemes(), false)},
                                              box));
    column->addWidget(new StringOrArrayEditor(
        QStringLiteral("Uniform type identifiers"), step.value(QStringLiteral("uniformTypeIdentifier")),
        {.placeholder = QStringLiteral("com.adobe.pdf"),
         .mono = true,
         .help =
             QStringLiteral("The first scheme (or UTI) decides the current default and success. One of the "
                            "two lists is required."),
         .quickAdd = presets(BundleCatalog::utis(), true)},
        box));
    column->addWidget(new ConfigToggle(QStringLiteral("User may keep the current app"),
                                       step.value(QStringLiteral("mayKeepCurrent")), false, std::nullopt,
                                       box));
    return box;
}

QWidget* screensharingFields(const DictBinding& step, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);
    column->addWidget(new StringOrArrayEditor(QStringLiteral("Apps that need Screen Recording (bundle ids)"),
                                              step.value(QStringLiteral("bundle-id")),
                                              {.placeholder = QStringLiteral("us.zoom.xos"), .mono = true},
                                              box));
    column->addWidget(commonApps(step, box));
    column->addWidget(new ConfigToggle(QStringLiteral("Open the privacy pane automatically"),
                                       step.value(QStringLiteral("openAutomatically")), false, std::nullopt,
                                       box));
    column->addWidget(
        new HelpText(QStringLiteral("Works best with window position left or right. Needs Full Disk "
                                    "Access via PPPC on macOS 26 and earlier."),
                     box));
    return box;
}

QWidget* dockFields(const DictBinding& step, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);
    column->addWidget(new DockChoicesEditor(step.value(QStringLiteral("dockAction")), box));
    column->addWidget(new ConfigToggle(QStringLiteral("User may keep current Dock (same as adding keep)"),
                                       step.value(QStringLiteral("mayKeepCurrent")), false, std::nullopt,
                                       box));
    column->addWidget(new DockItemsEditor(
        QStringLiteral("Dock items — apps go left, folders/files/URLs go right"),
        step.value(QStringLiteral("dockItems")),
        QStringLiteral("com.apple.systempreferences · /Applications/App.app · Downloads · smb://…"), box));
    return box;
}

QWidget* wallpaperFields(const DictBinding& step, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* column = setColumn(box);
    column->addWidget(
        new ConfigTextField(QStringLiteral("Folder of images"), step.value(QStringLiteral("path")),
                            {.placeholder = QStringLiteral("/Library/Desktop Pictures"), .mono = true}, box));
    column->addWidget(new ConfigToggle(QStringLiteral("User may keep the current wallpaper"),
                                       step.value(QStringLiteral("mayKeepCurrent")), false, std::nullopt,
                                       box));
    return box;
}

QWidget* fields(std::optional<StepKind> kind, const DictBinding& step, const DocumentChooser& chooseDocument,
                QWidget* parent) {
    if (!kind)
        return nullptr;
    switch (*kind) {
    case StepKind::message:
        return nullptr;
    case StepKind::agreement:
        return agreementFields(step, chooseDocument, parent);
    case StepKind::open:
        return openFields(step, false, parent);
    case StepKind::script:
        return openFields(step, true, parent);
    case StepKind::defaultApp:
        return defaultAppFields(step, parent);
    case StepKind::screensharing:
        return screensharingFields(step, parent);
    case StepKind::dock:
        return dockFields(step, parent);
    case StepKind::wallpaper:
        return wallpaperFields(step, parent);
    }
    return nullptr;
}

DocumentChooser panelDocumentChooser(FilePanels& panels) {
    return [&panels](QWidget* parent) -> std::optional<QString> {
        FilePanels::OpenRequest request;
        // An RTFD is a folder; the panel offers files, so one is typed as a path.
        request.nameFilters = {QStringLiteral("Documents (*.md *.txt *.text *.rtf *.rtfd *.pdf)")};
        const std::optional<QStringList> chosen = panels.open(parent, request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return chosen->first();
    };
}

} // namespace StepFieldSets
