// The editor's pickers: the icon picker field and card on each tab, the drop zone,
// the Installomator label field, the Jamf Pro icon library and the look-up popovers.
#include "Gallery.h"
#include "NoVault.h"

#include "editor/pickers/IconDropZone.h"
#include "editor/pickers/IconPickerCard.h"
#include "editor/pickers/IconPickerField.h"
#include "editor/pickers/IconServiceHosts.h"
#include "editor/pickers/InstallomatorLabelField.h"
#include "editor/pickers/JamfIconLibraryPopover.h"
#include "editor/pickers/JamfLookups.h"
#include "editor/pickers/JamfNamesBrowseButton.h"
#include "editor/pickers/LookupPopup.h"
#include "editor/pickers/PickerContext.h"
#include "editor/pickers/PolicyTriggerBrowseButton.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "look/FieldChrome.h"
#include "model/ActionKind.h"
#include "model/DictBinding.h"
#include "model/MDMTarget.h"
#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/IconDropStatus.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The gallery's stores: defaults and icon library in a folder of their own, a
// keychain that holds nothing, two saved connections of which one is active.
struct Stores {
    // The order of the members matters, since they are built from top to bottom. The folder must
    // exist before the defaults and the library take paths in it, the connections need the
    // defaults and the vault, and the lookups need the connections. Moving one up would hand a
    // reference to something not yet built.
    QTemporaryDir dir;
    NoVault vault;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.plist"))};
    JamfProConnections connections{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
    IconLibraryStore library{dir.filePath(QStringLiteral("icons.json"))};
    JamfLookups lookups{connections};

    Stores() {
        // One connection is entered, and the line after makes it the active one by repeating its
        // ID. The two IDs have to stay the same.
        connections.setConnections(
            {{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
              QStringLiteral("https://prod.jamfcloud.com"), QStringLiteral("c")}});
        connections.setActiveID(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"));
        // Addresses on a port nothing listens to: tiles show their fallback.
        const QString base = QStringLiteral("http://127.0.0.1:9/icon/");
        // Seven names of different lengths, among them one with a plus sign and one long enough to
        // test how a tile shortens its label.
        const QStringList names{"Google Chrome.png", "Slack.png",
                                "Zoom.png",          "1Password 8.png",
                                "Self Service+.png", "Company Portal with a long name.png",
                                "Xcode.png"};
        QList<UploadedIcon> icons;
        // Ids start at 10: the first icon gets "10" and an address ending in 10, the seventh gets
        // "16". Each icon has its own id, so merging does not have to deal with two of the same.
        for (qsizetype i = 0; i < names.size(); ++i)
            icons.append({QString::number(10 + i), names.at(i), base + QString::number(10 + i), names.at(i),
                          QStringLiteral("https://prod.jamfcloud.com"), QDateTime::currentDateTimeUtc()});
        library.merge(icons);
        // The lookups are given as already loaded, so the popovers have content without a request
        // to a server.
        lookups.presetDepartments(LookupState<QStringList>::loaded(
            {"Engineering", "Finance", "Human Resources", "Marketing", "Sales"}));
        // The entries cover different shapes: a trigger with one policy, one with four, and one
        // whose flag is false where the others have true.
        lookups.presetTriggers(LookupState<QList<PolicyTrigger>>::loaded(
            {{"install-chrome", {"Google Chrome"}, true},
             {"install-office",
              {"Microsoft Excel", "Microsoft Word", "Microsoft PowerPoint", "Microsoft Outlook"},
              true},
             {"legacy-vpn", {"Old VPN client"}, false}}));
        lookups.presetAppInstallers(LookupState<QList<AppInstallerTitle>>::loaded(
            {{"1", "1Password 8", "com.1password.1password", "AgileBits", base + "a"},
             {"2", "Google Chrome", "com.google.Chrome", "Google", base + "b"},
             {"3", "Slack", "com.tinyspeck.slackmacgap", "Slack Technologies", base + "c"},
             {"4", "zoom.us", "us.zoom.xos", "Zoom", base + "d"},
             {"5", "Microsoft Teams", "com.microsoft.teams2", "Microsoft", base + "e"}}));
    }
};

// Made on the first call and shared by the views of this file, so what one view changes in the
// library or the connections is seen by the next. It is not deleted, which keeps it valid for
// widgets that are still alive when the program ends.
Stores& stores() {
    static Stores* s = new Stores;
    return *s;
}

// Puts the shared stores together with the caller's project. The project may be null: the views of
// the browse buttons pass nullptr, as they have no configuration to edit.
PickerContext context(ProjectModel* project) {
    Stores& s = stores();
    return PickerContext(s.connections, s.library, s.lookups, InstallomatorCatalog::shared(), s.defaults,
                         JamfProClient::sharedSession(), FilePanels::system(), project);
}

// A padded column on the window colour, owning the project its pickers use.
struct Page {
    // The widget comes first because the project and the layout take it as their parent. Page has
    // no destructor and is only a handle: when it goes out of scope the widget lives on, and
    // deleting the widget takes the project and the layout with it.
    QWidget* widget = new QWidget;
    ProjectModel* project = new ProjectModel(widget);
    QVBoxLayout* column = new QVBoxLayout(widget);
    explicit Page(int width) {
        column->setContentsMargins(16, 16, 16, 16);
        widget->setFixedWidth(width);
        widget->setAutoFillBackground(true);
    }
    // As tall as its content is at its width (wrapping rows and help lines).
    QWidget* done() {
        // Call this last, after all content is added, because the height is fixed here. The layout
        // is activated first so that the sizes are up to date. If wrapping content makes the
        // height depend on the width, it is worked out for the page's width: at 380, with margins
        // of 16 on both sides, 348 is left for the content.
        column->activate();
        const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(widget->width())
                                                       : column->totalSizeHint().height();
        widget->setFixedHeight(height);
        return widget;
    }
};

// Shows one icon field in a page of its own, for a given value and role. The value goes into the
// project, and the field is bound to the same "icon" key, so it reads what was stored here. With
// open set, the picker card is shown as well.
QWidget* iconField(std::optional<ConfigValue> value, IconImageRole role, bool open,
                   std::optional<IconPickerTab> tab = std::nullopt) {
    Page page(380);
    ConfigDict config;
    config.set("icon", value);
    // The configuration is stored before the field is made, so the field finds its value as soon
    // as it is bound.
    page.project->setSetupChecklist(config);
    auto* field =
        new IconPickerField(context(page.project), role == IconImageRole::banner ? "Banner" : "Icon",
                            DictBinding::domain(*page.project, Domain::setupChecklist).value("icon"),
                            "symbol:… · https:// URL · /path", role);
    page.column->addWidget(field);
    if (open)
        field->setPickerShown(true);
    if (tab && field->card())
        field->card()->findChild<QAbstractButton*>("iconTab." + IconPickerTabs::title(*tab))->click();
    return page.done();
}

// Enters the views by name while the program is loaded. The functions run later, when a view is
// asked for, and that is also when the shared stores are first made.
const bool registered = [] {
    Gallery::add("picker-icon-field",
                 [] { return iconField(ConfigValue("symbol:lock.shield"), IconImageRole::icon, false); });
    Gallery::add("picker-icon-field-banner-empty",
                 [] { return iconField(std::nullopt, IconImageRole::banner, false); });
    Gallery::add("picker-icon-card-symbol",
                 [] { return iconField(ConfigValue("symbol:star"), IconImageRole::icon, true); });
    Gallery::add("picker-icon-card-app", [] {
        return iconField(ConfigValue("/Applications/Safari.app"), IconImageRole::icon, true);
    });
    Gallery::add("picker-icon-card-url-banner", [] {
        return iconField(ConfigValue("https://example.com/banner.png"), IconImageRole::banner, true);
    });
    Gallery::add("picker-icon-card-file", [] {
        return iconField(ConfigValue("/Library/Branding/icon.png"), IconImageRole::icon, true);
    });
    // Here the value is a dictionary with one colour for light and one for dark appearance, not a
    // single string as in the other views.
    Gallery::add("picker-icon-card-color-dark", [] {
        return iconField(ConfigValue(ConfigDict{{"light", "##teal"}, {"dark", "##indigo"}}),
                         IconImageRole::icon, true);
    });
    Gallery::add("picker-icon-card-jamf", [] {
        return iconField(ConfigValue(IconServiceHosts::jamfIconURLTemplate()), IconImageRole::icon, true);
    });
    Gallery::add("picker-drop-zone-error", [] {
        Page page(380);
        auto* zone = new IconDropZone(context(page.project), true);
        // The failure is set straight on the status, so the message shows without an upload. The
        // second zone below gets no status and shows the resting state next to it.
        zone->status().fail(QStringLiteral("logo.png: HTTP 403. The API role may not upload icons."));
        page.column->addWidget(zone);
        page.column->addWidget(new IconDropZone(context(page.project), false));
        return page.done();
    });
    Gallery::add("picker-installomator-results", [] {
        Page page(380);
        // The blank action has to be in the project first, because the field is bound to the
        // dictionary nested under "action".
        page.project->setSetupManager({{"action", ConfigValue(blankAction(ActionKind::installomator))}});
        auto* field = new InstallomatorLabelField(
            context(page.project),
            DictBinding::domain(*page.project, Domain::setupManager).nested({"action"}));
        page.column->addWidget(field);
        // The window is shown and made active before the focus is set, since a field takes
        // keyboard focus only in an active window.
        page.widget->show();
        QApplication::setActiveWindow(page.widget);
        field->textField()->setFocus();
        field->textField()->setText("google");
        // In Qt, setText() does not emit textEdited(), which is reserved for typing by the user.
        // It is emitted by hand so that the field reacts as if "google" had been typed.
        emit field->textField()->textEdited("google");
        return page.done();
    });
    Gallery::add("picker-installomator-unknown", [] {
        Page page(380);
        ConfigDict action = blankAction(ActionKind::installomator);
        // The label is put in as the stored value, not typed, so the view shows how the field
        // treats a saved label it does not know.
        action.set("installomator", ConfigValue("notareallabel"));
        page.project->setSetupManager({{"action", ConfigValue(action)}});
        page.column->addWidget(new InstallomatorLabelField(
            context(page.project),
            DictBinding::domain(*page.project, Domain::setupManager).nested({"action"})));
        return page.done();
    });
    Gallery::add("picker-library", [] {
        // The project is needed to build the popover, so it cannot have the popover as its parent
        // from the start. It is made without one and handed over afterwards, and is then deleted
        // together with the popover.
        auto* project = new ProjectModel;
        auto* library = new JamfIconLibraryPopover(context(project), JamfIconLibrarySource::uploaded, true);
        project->setParent(library);
        return library;
    });
    Gallery::add("picker-library-app-installers", [] {
        auto* project = new ProjectModel;
        auto* library =
            new JamfIconLibraryPopover(context(project), JamfIconLibrarySource::appInstallers, false);
        project->setParent(library);
        return library;
    });
    Gallery::add("picker-library-jamf-school", [] {
        auto* project = new ProjectModel;
        // The target is set before the popover is built, so the popover sees Jamf School from its
        // first moment.
        project->setTarget(MDMTarget::jamfSchool);
        auto* library = new JamfIconLibraryPopover(context(project), JamfIconLibrarySource::uploaded, true);
        project->setParent(library);
        // None of the icon names in the shared library contains "zzz", so the search has no match
        // there. As with the label field, the signal is emitted by hand to set off the search.
        library->findChild<FieldChrome*>("jamfLibrary.search")->setText("zzz");
        emit library->findChild<FieldChrome*>("jamfLibrary.search")->textEdited("zzz");
        return library;
    });
    Gallery::add("picker-browse-departments", [] {
        // The popover is a window of its own; its button lives on beside it.
        static QList<QWidget*> anchors;
        // The anchor is the parent of the button and is kept in the static list. It has to stay
        // alive, because the popover still works together with its button after this function has
        // returned.
        auto* anchor = new QWidget;
        anchors.append(anchor);
        auto* button =
            new JamfNamesBrowseButton(context(nullptr), JamfNamesBrowseButton::Kind::departments, anchor);
        // Finance is marked as already present before the popover opens, and Sales is clicked
        // afterwards, so the list shows an existing entry, a chosen one and free ones side by
        // side.
        button->setExisting({"Finance"});
        anchor->show();
        // The popover is reached through the button once it is open, so open() must come before
        // the calls to popup(). The entry is then found by its object name, which is the
        // department's name.
        button->open();
        button->popup()->findChild<QAbstractButton*>("Sales")->click();
        // Without a parent the popover is a window in its own right and is not deleted with its
        // former parent. Changing the parent also hides a widget in Qt, so whoever takes it must
        // show it again.
        button->popup()->setParent(nullptr);
        return static_cast<QWidget*>(button->popup());
    });
    Gallery::add("picker-browse-triggers", [] {
        static QList<QWidget*> anchors;
        auto* anchor = new QWidget;
        anchors.append(anchor);
        auto* button = new PolicyTriggerBrowseButton(context(nullptr), anchor);
        anchor->show();
        // As with the departments, the popover is asked for only after open(). Here it keeps its
        // parent and nothing in it is clicked, so the view shows the list as it first appears.
        button->open();
        return static_cast<QWidget*>(button->popup());
    });
    return true;
}();

} // namespace
