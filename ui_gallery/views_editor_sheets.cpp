// The editor's inspector panel, the preflight and export sheet, the branding package sheet.
#include "Gallery.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "editor/core/EditorState.h"
#include "editor/core/InspectorFormat.h"
#include "editor/window/BrandingPackageSheet.h"
#include "editor/window/Inspector.h"
#include "editor/window/PreflightExportSheet.h"
#include "model/ProjectModel.h"
#include "toolkit/FilePanels.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The gallery draws the sheets and never builds: no signing identities, and a build that
// would only say so.
BrandingPackaging galleryPackaging() {
    // The braces fill the struct by position: the signing identities, the build, and a last member
    // left empty. brandingNoPkgbuild takes this value and replaces missingTool alone, so the
    // throwing build stays in force there.
    return {[] { return QStringList(); },
            [](const BrandingPackageBuilder::BuildRequest&) -> QString {
                // The return type must be written out: a body that only throws is deduced as
                // returning void, which cannot stand in for a function that gives a QString.
                throw BrandingPackageBuilder::BuildError(QStringLiteral("The gallery builds no packages."));
            },
            {}};
}

// The title must keep the word Brisvale, because inspector-json-edited makes its change by
// replacing that word in the editor's text.
ConfigDict sampleManager() {
    ConfigDict action{{QStringLiteral("label"), ConfigValue("Google Chrome")},
                      {QStringLiteral("installomator"), ConfigValue("googlechromepkg")}};
    return ConfigDict{{QStringLiteral("title"), ConfigValue("Welcome to Brisvale")},
                      {QStringLiteral("enrollmentActions"), ConfigValue(ConfigArray{ConfigValue(action)})}};
}

// Owns the model and editor state a panel needs, so the gallery can drop it whole.
struct Host {
    // Members are initialised in the order they are declared, so widget must stay first: the other
    // two take it as their parent and are freed when it is deleted.
    QWidget* widget = new QWidget;
    ProjectModel* model = new ProjectModel(widget);
    EditorState* editor = new EditorState(widget);
};

QWidget* inspector(InspectorFormat format, ProductTab tab, int width,
                   const std::function<void(XMLInspector&)>& prepare = {}) {
    // The setting is one object for the whole process, so a format set for one picture would carry
    // over to the next. Each call sets it before building the panel.
    InspectorFormatSetting::shared().set(format);
    Host host;
    host.model->setSetupManager(sampleManager());
    host.model->setActiveTab(tab);
    auto* layout = new QVBoxLayout(host.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new XMLInspector(*host.model, *host.editor, host.widget);
    layout->addWidget(panel);
    host.widget->resize(width, 520);
    if (prepare)
        prepare(*panel);
    return host.widget;
}

// Gallery::add runs while this variable is initialised, and the bool only gives the call a place.
// Widgets are made inside the lambda, since a QWidget needs a QApplication to exist first.
const bool inspectorXML = Gallery::add(
    "inspector-xml", [] { return inspector(InspectorFormat::xml, ProductTab::setupManager, 400); });
const bool inspectorJSONEdited = Gallery::add("inspector-json-edited", [] {
    return inspector(InspectorFormat::json, ProductTab::setupManager, 400, [](XMLInspector& panel) {
        auto* text = panel.findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"));
        // The title in the text becomes "Welcome to Brisvale HQ". Unlike inspector-error, this
        // view does not call apply() after the change.
        text->setPlainText(
            text->toPlainText().replace(QStringLiteral("Brisvale"), QStringLiteral("Brisvale HQ")));
    });
});
const bool inspectorError = Gallery::add("inspector-error", [] {
    return inspector(InspectorFormat::json, ProductTab::setupManager, 400, [](XMLInspector& panel) {
        panel.findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"))
            ->setPlainText(QStringLiteral("[1, 2]\n"));
        // The text is well-formed JSON, but its top level is an array where the setup is a
        // dictionary. It has to be applied for the panel to judge it.
        panel.apply();
    });
});
const bool inspectorChecklistNarrow = Gallery::add("inspector-checklist-narrow", [] {
    return inspector(InspectorFormat::xml, ProductTab::setupChecklist, 260, [](XMLInspector& panel) {
        panel.findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"))
            ->setPlainText(QStringLiteral("<plist/>"));
    });
});

// A sheet drawn on its own, with the model and editor state it was made with as its children.
template <typename Make> QWidget* sheet(const std::function<void(ProjectModel&)>& prepare, Make make) {
    // No parent yet, because the sheet that will own the model is made from it. The editor state
    // hangs off the model and goes with it.
    auto* model = new ProjectModel;
    auto* editor = new EditorState(model);
    prepare(*model);
    QWidget* widget = make(*model, *editor);
    // As a child, the model is deleted in the QWidget destructor, after the sheet's own destructor
    // has run.
    model->setParent(widget);
    widget->adjustSize();
    return widget;
}

const bool preflightClean = Gallery::add("preflight-clean", [] {
    return sheet([](ProjectModel&) {},
                 [](ProjectModel& m, EditorState& e) {
                     return new PreflightExportSheet(m, e, InstallomatorCatalog::shared(),
                                                     FilePanels::system(), galleryPackaging());
                 });
});
const bool preflightIssues = Gallery::add("preflight-issues", [] {
    return sheet(
        [](ProjectModel& m) {
            ConfigDict unlabelled{{QStringLiteral("shell"), ConfigValue("say")}};
            m.setSetupManager(ConfigDict{
                {QStringLiteral("enrollmentActions"), ConfigValue(ConfigArray{ConfigValue(unlabelled)})}});
            m.setWelcome(ConfigDict{{QStringLiteral("titleFontSize"), ConfigValue("big")}});
        },
        [](ProjectModel& m, EditorState& e) {
            auto* s = new PreflightExportSheet(m, e, InstallomatorCatalog::shared(), FilePanels::system(),
                                               galleryPackaging());
            s->setFormat(ExportFormat::jamfSchema, true);
            return s;
        });
});
const bool preflightLongLabel = Gallery::add("preflight-long-label", [] {
    return sheet(
        [](ProjectModel& m) {
            // Four letters 150 times make 600 characters without a space, so the label has no word
            // break to wrap at.
            ConfigDict long_{{QStringLiteral("label"), ConfigValue(QString("Long").repeated(150))},
                             {QStringLiteral("wait"), ConfigValue(qint64(400))}};
            ConfigDict unlabelled{{QStringLiteral("shell"), ConfigValue("say")}};
            m.setSetupManager(
                ConfigDict{{QStringLiteral("enrollmentActions"),
                            ConfigValue(ConfigArray{ConfigValue(long_), ConfigValue(unlabelled)})}});
        },
        [](ProjectModel& m, EditorState& e) {
            return new PreflightExportSheet(m, e, InstallomatorCatalog::shared(), FilePanels::system(),
                                            galleryPackaging());
        });
});
// An export that stops part way: the profile's name is taken by a folder, so the plain
// list is written and the profile and the schema are not.
const bool preflightPartialExport = Gallery::add("preflight-partial-export", [] {
    // Stands in for the file dialogs, so nothing waits for a user: open answers at once with the
    // prepared folder, and save answers with no path.
    struct FolderPanel : FilePanels {
        QString folder;
        std::optional<QStringList> open(QWidget*, const OpenRequest&) override { return QStringList{folder}; }
        std::optional<QString> save(QWidget*, const SaveRequest&) override { return std::nullopt; }
    };
    // Static because the sheet outlives this call, and the temporary directory removes itself when
    // its object is destroyed.
    static QTemporaryDir out;
    static FolderPanel panel;
    // A folder of a fixed name, so the message reads the same in every run.
    panel.folder = QDir(out.path()).filePath(QStringLiteral("Exports"));
    // mkpath makes Exports and, inside it, a folder with the profile's file name, which a file
    // then cannot be written over. It also succeeds when the folders exist, so the view can be
    // drawn again.
    QDir(panel.folder).mkpath(QStringLiteral("Setup Manager.mobileconfig"));
    return sheet([](ProjectModel&) {},
                 [](ProjectModel& m, EditorState& e) {
                     auto* s = new PreflightExportSheet(m, e, InstallomatorCatalog::shared(), panel,
                                                        galleryPackaging());
                     s->setFormat(ExportFormat::jamfSchema, true);
                     s->save();
                     return s;
                 });
});
const bool brandingEmpty = Gallery::add("branding-empty", [] {
    return sheet([](ProjectModel&) {},
                 [](ProjectModel& m, EditorState&) {
                     return new BrandingPackageSheet(m, FilePanels::system(), galleryPackaging());
                 });
});
const bool brandingRows = Gallery::add("branding-rows", [] {
    return sheet(
        [](ProjectModel& m) {
            // The two string pieces join into one long path with "Application Support" in it,
            // which shows how a row copes with length.
            m.setSetupManager(ConfigDict{
                {QStringLiteral("icon"),
                 ConfigValue("/Library/Application "
                             "Support/Brisvale/Branding/Enrollment/2026/Spring/logo-large-dark.png")},
                {QStringLiteral("background"), ConfigValue("/etc/hostname")}});
        },
        [](ProjectModel& m, EditorState&) {
            return new BrandingPackageSheet(m, FilePanels::system(), galleryPackaging());
        });
});

// With this system's own check for the packaging tools: Build says pkgbuild is missing
// before any save panel.
const bool brandingNoPkgbuild = Gallery::add("branding-no-pkgbuild", [] {
    return sheet(
        [](ProjectModel& m) {
            m.setSetupManager(ConfigDict{{QStringLiteral("icon"), ConfigValue("/etc/hostname")},
                                         {QStringLiteral("background"), ConfigValue("/etc/os-release")}});
        },
        [](ProjectModel& m, EditorState&) {
            BrandingPackaging packaging = galleryPackaging();
            packaging.missingTool = BrandingPackaging::real().missingTool;
            auto* sheet = new BrandingPackageSheet(m, FilePanels::system(), packaging);
            // Build is pressed only when a tool is missing. Where the tools are installed the
            // sheet stays as it opened, because building would go on to the system's save panel
            // and wait there for an answer.
            if (packaging.missingTool(false))
                sheet->build();
            return sheet;
        });
});

} // namespace
