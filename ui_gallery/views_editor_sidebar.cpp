// The Setup Manager sidebar in each of its sections, the action editor for
// several kinds, and the field views and generated forms on their own.
#include "Gallery.h"
#include "GallerySidebar.h"

#include "catalog_io/Templates.h"
#include "editor/core/EditorState.h"
#include "editor/fields/ActionEditor.h"
#include "editor/fields/ColorField.h"
#include "editor/fields/ConfigNumberField.h"
#include "editor/fields/ConfigPicker.h"
#include "editor/fields/ConfigTextEditor.h"
#include "editor/fields/ConfigTextField.h"
#include "editor/fields/ConfigToggle.h"
#include "editor/fields/LocalizedTextField.h"
#include "editor/fields/SpecDisclosure.h"
#include "editor/fields/SpecFormView.h"
#include "editor/fields/StringListEditor.h"
#include "editor/fields/StringOrArrayEditor.h"
#include "editor/sidebars/ItemRow.h"
#include "editor/sidebars/SetupManagerSidebar.h"
#include "look/FieldChrome.h"
#include "model/DictBinding.h"
#include "model/ProjectModel.h"
#include "model/SetupManagerSpec.h"

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// A widget that owns the project and editor state it was built on.
QWidget* hosted(const std::function<QWidget*(ProjectModel&, EditorState&, QWidget*)>& make, QSize size,
                const std::function<void(ProjectModel&)>& prepare = {}) {
    auto* host = new QWidget;
    auto* model = new ProjectModel(host);
    auto* editor = new EditorState(host);
    // The order matters: the sample goes in first so that prepare can change it, and make runs
    // after both so that the views are built on the final values.
    model->setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfPro));
    if (prepare)
        prepare(*model);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make(*model, *editor, host));
    host->setFixedSize(size);
    return host;
}

// The section and the selection are set on the editor state before the sidebar is built, so it
// starts out with both. Leaving out selected means that no action is selected.
QWidget* sidebar(const QString& section, std::optional<int> selected = std::nullopt,
                 const std::function<void(ProjectModel&)>& prepare = {}) {
    return hosted(
        [section, selected](ProjectModel& model, EditorState& editor, QWidget* parent) -> QWidget* {
            editor.setOpenSetupManagerSection(section);
            editor.setSelectedAction(selected);
            return new SetupManagerSidebar(model, editor, galleryServices(), parent);
        },
        {370, 900}, prepare);
}

// Puts the action in front, so its index is 0 whatever the sample holds, and callers can pass 0 to
// sidebar() as the selection. items() gives a list that is changed here and handed back with
// setItems.
void withAction(ProjectModel& model, const ConfigDict& action) {
    QList<ConfigDict> items = model.items(Domain::setupManager);
    items.prepend(action);
    model.setItems(items, Domain::setupManager);
}

QWidget* fields() {
    return hosted(
        [](ProjectModel& model, EditorState&, QWidget* parent) -> QWidget* {
            const DictBinding c = DictBinding::domain(model, Domain::setupManager);
            auto* page = new QWidget(parent);
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(14, 14, 14, 14);
            column->setSpacing(12);
            column->addWidget(new ConfigTextField("Title", c.value("title"),
                                                  {.placeholder = "Welcome", .help = "Shown at the top."}));
            auto* invalid =
                new ConfigNumberField("Countdown (s)", c.value("finalCountdown"), {.placeholder = "60"});
            // The inner field gets its text and its error mark directly, because nobody types in
            // the gallery. "12a" starts like a number but is not one.
            invalid->field()->setText("12a");
            invalid->field()->setInvalid(true);
            column->addWidget(invalid);
            column->addWidget(new ConfigTextEditor("Message", c.value("message"),
                                                   {.rows = 3, .note = "(markdown, %model% etc.)"}));
            // A pasted terminal escape: refused where it is typed, the border in the error colour.
            auto* refused = new ConfigTextEditor("Finished message", c.value("finishedMessage"), {.rows = 2});
            // The hex escape ends at the bracket, since "[" is not a hex digit, so the text holds
            // the single character 0x1B followed by "[0m". A letter from a to f or a digit there
            // would be read into the escape.
            if (auto* text = refused->findChild<QPlainTextEdit*>())
                text->setPlainText(QStringLiteral("All set\x1b[0m"));
            column->addWidget(refused);
            column->addWidget(new ConfigToggle("Hide debug label", c.value("hideDebugLabel"), true,
                                               QString("Only in test runs.")));
            column->addWidget(new ConfigPicker("Final action", c.value("finalAction"),
                                               ConfigPicker::plain({"continue", "restart"}),
                                               {.defaultValue = "continue"}));
            column->addWidget(
                new ColorField("Accent color", c.value("accentColor"), {.placeholder = "#007AFF"}));
            column->addWidget(new ColorField("Bad color", c.value("badColor"), {.placeholder = "#hex"}));
            // With the values from the prepare step below, Sales comes first and is therefore the
            // default, and Support follows.
            column->addWidget(new StringListEditor("Options", c.value("options"),
                                                   {.placeholder = "Option value",
                                                    .firstIsDefault = true,
                                                    .note = "first = default",
                                                    .draggable = true}));
            auto* localized = new LocalizedTextField("Label", c.value("label"));
            column->addWidget(localized);
            // The stored value is the single string com.apple.mail and not a list, so this shows
            // the plain string form. The same identifier is also among the quick-add choices.
            column->addWidget(new StringOrArrayEditor(
                "Apps", c.value("apps"),
                {.mono = true, .quickAdd = {{"com.apple.Safari", "Safari"}, {"com.apple.mail", "Mail"}}}));
            // Takes up the spare height, so the fields keep their natural size at the top of the
            // fixed-size page.
            column->addStretch(1);
            return page;
        },
        {370, 1560},
        [](ProjectModel& model) {
            // The dictionary is changed as a whole and written back once. "teal" is a colour name
            // where the field's placeholder asks for a hex value, and label holds one text per
            // language.
            ConfigDict d = model.setupManager();
            d.set("badColor", ConfigValue("teal"));
            d.set("options", ConfigValue::strings({"Sales", "Support"}));
            d.set("label", ConfigValue(ConfigDict{{"en", "Hello"}, {"de", "Hallo"}}));
            d.set("apps", ConfigValue("com.apple.mail"));
            model.setSetupManager(d);
        });
}

QWidget* forms() {
    return hosted(
        [](ProjectModel& model, EditorState&, QWidget* parent) -> QWidget* {
            auto* scroll = new QScrollArea(parent);
            scroll->setWidgetResizable(true);
            KeySpecList keys;
            // The form lists these keys in the order of SetupManagerSpec::keys(), not in the order
            // of the condition. A key that the catalogue does not have is left out without an
            // error.
            for (const KeySpec& spec : SetupManagerSpec::keys())
                if (spec.key == "webhooks" || spec.key == "networkCheck" || spec.key == "DEBUG" ||
                    spec.key == "totalDownloadBytes")
                    keys.append(spec);
            // Made without a parent, because the scroll area takes ownership in setWidget.
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(14, 14, 14, 14);
            auto* form = new SpecFormView(Domain::setupManager, model, keys, Composition::pickerContext());
            column->addWidget(form);
            column->addStretch(1);
            for (SpecDisclosure* group : form->findChildren<SpecDisclosure*>())
                group->setOpen(true);
            // findChildren returns a list taken at the moment of the call. Searching again after
            // the first pass also reaches any group that was created while its outer group was
            // being opened.
            for (SpecDisclosure* group : form->findChildren<SpecDisclosure*>())
                group->setOpen(true);
            // Comes after the page has its layout and content: a scroll area does not show a
            // widget whose layout is added only after this call.
            scroll->setWidget(page);
            return scroll;
        },
        {370, 1100},
        [](ProjectModel& model) {
            // Only the started webhook gets an address, so the form shows a filled entry beside
            // unset ones.
            ConfigDict d = model.setupManager();
            d.set("webhooks", ConfigValue(ConfigDict{{"started", "https://hooks.example.com/start"}}));
            d.set("debug", ConfigValue(true)); // a deprecated spelling, if the catalogue lists one
            model.setSetupManager(d);
        });
}

QWidget* rows() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(14, 14, 14, 14);
    // The first row has only a move-down handler and the second only a move-up one, as the two
    // ends of a list would. The empty lambdas do nothing but still count as handlers. Designated
    // initialisers must follow the order in which ItemRow::Data declares its members.
    ItemRow::Data plain{.fallbackIcon = "symbol:terminal",
                        .title = "Rename computer",
                        .subtitle = "/usr/local/bin/rename.sh",
                        .badgeText = "Shell",
                        .badgeColorHex = "#5856D6",
                        .onMoveDown = [] {}};
    ItemRow::Data selected{.fallbackIcon = "symbol:arrow.triangle.2.circlepath",
                           .title = "Jamf Policy",
                           .subtitle = "recurring check-in",
                           .badgeText = "Policy",
                           .badgeColorHex = "#007AFF",
                           .isSelected = true,
                           .proOnlyWarning = true,
                           .onMoveUp = [] {}};
    column->addWidget(new ItemRow(plain));
    column->addWidget(new ItemRow(selected));
    // Rows whose items name pictures of their own: an application, a picture file on this
    // machine, a built-in name, a colour and a source nothing draws (the "?" placeholder).
    static QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("logo.png"));
    {
        // The file is written again on each drawing, under the same name in a directory that lasts
        // until the program ends.
        QImage logo(64, 64, QImage::Format_ARGB32);
        logo.fill(QColor(0xE8, 0x5D, 0x3A));
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        // Centred: 16 of margin, 32 of disc and 16 of margin make up the 64 of the image.
        p.drawEllipse(QRectF(16, 16, 32, 32));
        // The painter has to be finished with the image before the image is saved.
        p.end();
        logo.save(picture);
    }
    // One entry for each kind of source named above, in the same order. The subtitle and badge
    // only make the rows look like real actions; the icon string is what varies the picture.
    const struct {
        QString icon, title, subtitle, badge, colour;
    } pictured[] = {
        {"/Applications/Google Chrome.app", "Google Chrome", "googlechromepkg", "Installomator", "#34C759"},
        {picture, "Company logo", "dropped on the row", "Shell", "#5856D6"},
        {"name:Checklist", "Open Setup Checklist", "open -a \"Setup Checklist\"", "Shell", "#5856D6"},
        {"#FF9500", "Wait", "20 seconds", "Wait", "#8E8E93"},
        {"name:Other", "Inventory", "recon", "Inventory", "#30B0C7"},
    };
    // The rows share one fallback icon, so a difference between their pictures comes from the icon
    // value alone.
    for (const auto& r : pictured)
        column->addWidget(new ItemRow({.icon = ConfigValue(r.icon),
                                       .fallbackIcon = "symbol:terminal",
                                       .title = r.title,
                                       .subtitle = r.subtitle,
                                       .badgeText = r.badge,
                                       .badgeColorHex = r.colour}));
    column->addStretch(1);
    // This page is built without hosted(), as the rows need no model, so it sets its own size. The
    // width matches the sidebars' 370.
    page->setFixedSize(370, 420);
    return page;
}

// The lambda is called on the spot, once, while the variable is initialised. Its return value
// serves only to give the variable something to hold.
const bool registered = [] {
    // section is captured by value because the inner lambda outlives the loop. Copying the pointer
    // is enough, since string literals last as long as the program.
    for (const char* section : {"branding", "actions", "userEntry", "finish", "advanced"})
        Gallery::add(QStringLiteral("editor-sm-sidebar-") + section, [section] { return sidebar(section); });
    Gallery::add("editor-sm-sidebar-closed", [] { return sidebar(""); });
    Gallery::add("editor-sm-action-shell", [] {
        // Index 0 is the action that withAction puts in front. hosted() runs this step before the
        // sidebar is made, so the action is there when the selection is set.
        return sidebar("actions", 0, [](ProjectModel& m) {
            withAction(m, {{"label", "Rename computer"},
                           {"icon", "symbol:terminal"},
                           {"shell", "/usr/local/bin/rename"},
                           {"arguments", ConfigValue::strings({"--prefix", "Mac-"})},
                           {"requiresRoot", true}});
        });
    });
    // An action whose icon is an application's: the header shows the application's icon.
    Gallery::add("editor-sm-action-app-icon", [] {
        return sidebar("actions", 0, [](ProjectModel& m) {
            withAction(m, {{"label", "Google Chrome"},
                           {"installomator", "googlechromepkg"},
                           {"icon", "/Applications/Google Chrome.app"}});
        });
    });
    // blankAction gives the action without values of the gallery's own, so the editor shows this
    // kind as it starts out.
    Gallery::add("editor-sm-action-watchpath", [] {
        return sidebar("actions", 0,
                       [](ProjectModel& m) { withAction(m, blankAction(ActionKind::watchPath)); });
    });
    Gallery::add("editor-sm-action-userentry", [] {
        return sidebar("actions", 0,
                       [](ProjectModel& m) { withAction(m, blankAction(ActionKind::waitForUserEntry)); });
    });
    Gallery::add("editor-sm-action-long-label", [] {
        return sidebar("actions", 0, [](ProjectModel& m) {
            // 600 characters in one unbroken word, to show that the row and the editor's header
            // keep their width at 370.
            withAction(m, {{"label", QString("Long").repeated(150)}, {"wait", qint64(10)}});
        });
    });
    Gallery::add("editor-fields", [] { return fields(); });
    Gallery::add("editor-spec-forms", [] { return forms(); });
    Gallery::add("editor-item-rows", [] { return rows(); });
    return true;
}();

} // namespace
