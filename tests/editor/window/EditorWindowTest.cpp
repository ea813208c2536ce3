/*
 * Exercises the editor window as a whole: the toolbar, the sidebar, preview and inspector columns,
 * the sheets and the import banner around one document model. Some tests build a ContentView
 * straight on the fixture's document, others go through a DocumentController to get complete
 * project windows. Clicks and model changes go in, and the tests check that the model, the editor
 * state and the widgets agree afterwards. Widgets are found by object name. Replaced ones may be
 * deleted late, so flush() runs before a test looks for what should be gone.
 */
#include "app/main/Composition.h"
#include "editor/core/EditorState.h"
#include "editor/preview/ChecklistPreview.h"
#include "editor/preview/SetupManagerPreview.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "editor/sidebars/SetupManagerSidebar.h"
#include "editor/window/BrandingPackageSheet.h"
#include "editor/window/ChecklistDebugRunMenu.h"
#include "editor/window/ContentView.h"
#include "editor/window/DebugRunMenu.h"
#include "editor/window/PreflightExportSheet.h"
#include "editor/window/ToolbarBar.h"
#include "look/SegmentedPicker.h"

#include "app/DocumentController.h"
#include "app/PlumoraDocument.h"
#include "app/ProjectWindow.h"
#include "catalog_io/Templates.h"
#include "look/ImportResultBanner.h"
#include "look/Tokens.h"
#include "model/ImportProfileResult.h"
#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"
#include "support/ScriptedPanels.h"
#include "support/StandardDefaults.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Handling events can post more of them, and a deletion can cause further ones, so three passes
// are made. Deferred deletions are sent explicitly because processEvents() called outside a
// running event loop leaves them waiting.
void flush() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Searches the whole tree below `root` and returns null if no widget has both the name and the
// type, so callers check the result or rely on the widget being there.
template <typename T = QWidget> T* find(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

// A failed assertion leaves just this helper; the test goes on after the call, with the failure
// recorded.
void click(QWidget* root, const QString& name) {
    auto* button = find<QAbstractButton>(root, name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
}

// Clicks the segment as a user would, so the picker's own handling runs. The index counts from 0:
// for the product picker 1 is Setup Checklist, for the target picker 1 is Jamf School.
void chooseSegment(QWidget* root, const QString& picker, int index) {
    auto* segments = find<SegmentedPicker>(root, picker);
    ASSERT_NE(segments, nullptr);
    segments->segment(index)->click();
}

// The document is a member, so it outlives views made inside a test, which hold on to its model.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { clearStandardDefaults(); }
    // Runs deletions still pending while the document exists, so that they don't spill into the
    // next test.
    void TearDown() override { flush(); }

    ProjectModel& model() { return document.model(); }

    PlumoraDocument document;
};

TEST_F(EditorWindowTest, LaysOutToolbarAndThreeColumns) {
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    view.resize(1600, 960);
    // Geometry is final once the view has been shown and laid out; before that the widths below
    // would mean little.
    view.show();
    EXPECT_EQ(view.toolbar()->height(), 52);
    EXPECT_EQ(find(&view, "editor.sidebarColumn")->width(), 370);
    EXPECT_EQ(view.inspector()->width(), 400);
    // The preview takes what the two fixed columns leave. At 1600 wide that is up to 1600 - 370 -
    // 400 = 830, so 560 is its lower limit and not its size.
    EXPECT_GE(find(&view, "editor.previewColumn")->width(), 560);
    EXPECT_EQ(view.sidebar()->objectName(), "editor.sidebar.setupManager");
    EXPECT_EQ(view.preview()->objectName(), "editor.preview.setupManager");
    EXPECT_EQ(view.inspector()->objectName(), "inspector");
    EXPECT_EQ(view.toolbar()->debugMenu()->objectName(), "debug.manager.menu");
    // The inspector starts on Setup Checklist although the Setup Manager tab is active; it follows
    // the tab from the first change on.
    EXPECT_EQ(view.editor().xmlDomain(), Domain::setupChecklist);
    // Compares addresses: the view works on the document's own model, so edits on either side
    // meet.
    EXPECT_EQ(&view.model(), &model());
}

TEST_F(EditorWindowTest, ChangingTheTabClearsTheSelectionAndMovesTheInspectorDomain) {
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    EditorState& editor = view.editor();
    editor.setSelectedAction(1);
    // Starts from Welcome, a domain that the change of tab must leave.
    editor.setXmlDomain(Domain::welcome);
    chooseSegment(&view, "toolbar.product", 1);
    EXPECT_EQ(model().activeTab(), ProductTab::setupChecklist);
    EXPECT_EQ(editor.selectedAction(), std::nullopt);
    EXPECT_EQ(editor.xmlDomain(), Domain::setupChecklist); // never Welcome after a tab change
    EXPECT_EQ(view.sidebar()->objectName(), "editor.sidebar.setupChecklist");
    EXPECT_EQ(view.toolbar()->debugMenu()->objectName(), "debug.checklist.menu");
    // Shift-Ctrl-R belongs to the first item of the menu shown, and to nothing else.
    flush();
    // Lets the menu of the former tab disappear first. Its action carries the same shortcut and
    // would be counted, and two live actions with one shortcut would be ambiguous.
    QStringList bound;
    for (QAction* action : view.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QStringLiteral("Shift+Ctrl+R")))
            bound << action->text();
    EXPECT_EQ(bound, QStringList{"Run Welcome, then Setup Checklist"});

    editor.setSelectedStep(0);
    // Goes past the picker and straight to the model, so the view has to react to the model's
    // change and not to its own click.
    model().setActiveTab(ProductTab::setupManager); // whoever changes the tab
    EXPECT_EQ(editor.selectedStep(), std::nullopt);
    EXPECT_EQ(editor.xmlDomain(), Domain::setupManager);
    EXPECT_EQ(view.toolbar()->debugMenu()->objectName(), "debug.manager.menu");
}

TEST_F(EditorWindowTest, ChecklistPreviewIsWelcomeOnlyWithTheWelcomeSectionAndNoStep) {
    model().setActiveTab(ProductTab::setupChecklist);
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    EditorState& editor = view.editor();
    EXPECT_EQ(view.preview()->objectName(), "editor.preview.checklist");
    editor.setOpenChecklistSection(QStringLiteral("welcome"));
    EXPECT_EQ(view.preview()->objectName(), "editor.preview.welcome");
    QWidget* welcome = view.preview();
    editor.setOpenChecklistSection(QStringLiteral("welcome"));
    // The same pointer means the same widget. Rebuilding the preview for an unchanged section
    // would throw away its state.
    EXPECT_EQ(view.preview(), welcome); // not rebuilt for an unchanged choice
    // The welcome section is still open, but a selected step outranks it and brings the checklist
    // preview back.
    editor.setSelectedStep(2);
    EXPECT_EQ(view.preview()->objectName(), "editor.preview.checklist");
}

TEST_F(EditorWindowTest, BuildsTheSidebarAndPreviewOfTheActiveTabInTheirColumns) {
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    view.resize(1600, 960);
    view.show();
    // Object names could be right on the wrong class, so here the types are checked.
    EXPECT_NE(qobject_cast<SetupManagerSidebar*>(view.sidebar()), nullptr);
    EXPECT_NE(qobject_cast<SetupManagerPreview*>(view.preview()), nullptr);
    model().setActiveTab(ProductTab::setupChecklist);
    flush();
    EXPECT_NE(qobject_cast<ChecklistSidebar*>(view.sidebar()), nullptr);
    EXPECT_NE(qobject_cast<ChecklistPreview*>(view.preview()), nullptr);
    EXPECT_TRUE(view.sidebar()->isVisible());
    // The parent is the column. Its width must not change when another sidebar is put in.
    EXPECT_EQ(view.sidebar()->parentWidget()->width(), 370);
    EXPECT_GE(view.preview()->parentWidget()->width(), 560);
}

TEST_F(EditorWindowTest, ExportOpensTheSheetOfTheWindowAskedAndClosingClearsTheFlag) {
    ScriptedPanels panels;
    DocumentController controller(panels, Composition::projectWindows());
    // Answers the question about unsaved changes with discard, so closing a window doesn't wait
    // for a user.
    controller.savePrompt = [](PlumoraDocument*) { return DocumentController::SaveAnswer::discard; };
    auto* firstWindow = qobject_cast<ProjectWindow*>(controller.windowFor(controller.newDocument()));
    auto* secondWindow = qobject_cast<ProjectWindow*>(controller.windowFor(controller.newDocument()));
    ContentView& first = *firstWindow->findChild<ContentView*>();
    ContentView& second = *secondWindow->findChild<ContentView*>();
    // Both windows can hear the shared bus. If they acted on it, one menu command would open a
    // sheet in each of them.
    emit NotificationBus::shared().showPreflightExport(); // the application routes it; no window acts alone
    EXPECT_EQ(first.preflightSheet(), nullptr);
    EXPECT_EQ(second.preflightSheet(), nullptr);

    // The request now comes from one window, so the sheet and the flag must change there and stay
    // untouched in the other.
    emit firstWindow->preflightExportRequested();
    ASSERT_NE(first.preflightSheet(), nullptr);
    EXPECT_NE(qobject_cast<PreflightExportSheet*>(first.preflightSheet()), nullptr);
    EXPECT_EQ(second.preflightSheet(), nullptr);
    EXPECT_TRUE(first.editor().showPreflight());
    EXPECT_FALSE(second.editor().showPreflight());

    first.preflightSheet()->reject(); // Close, Escape and closing all end here
    // The flag falls as soon as the sheet is rejected, while the sheet itself is checked after
    // flush() has carried out its deletion.
    EXPECT_FALSE(first.editor().showPreflight());
    flush();
    EXPECT_EQ(first.preflightSheet(), nullptr);

    // The toolbar button ends in the same flag and sheet, which also shows that the sheet can be
    // opened again after closing.
    click(&first, "toolbar.preflightExport");
    EXPECT_TRUE(first.editor().showPreflight());
    EXPECT_NE(first.preflightSheet(), nullptr);
}

TEST_F(EditorWindowTest, ImportBannerSitsBelowTheToolbarAndSelectionIsCleared) {
    ScriptedPanels panels;
    DocumentController controller(panels, Composition::projectWindows());
    controller.savePrompt = [](PlumoraDocument*) { return DocumentController::SaveAnswer::discard; };
    PlumoraDocument* doc = controller.newDocument();
    auto* window = qobject_cast<ProjectWindow*>(controller.windowFor(doc));
    auto* view = window->findChild<ContentView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(window->findChild<QWidget*>("activeServer.badge"), nullptr);
    // A selection has to exist beforehand, or finding none after the import would prove nothing.
    view->editor().setSelectedStep(3);

    ImportProfileResult result;
    result.fileName = "Lab.mobileconfig";
    result.domains.insert(Domain::setupManager, ConfigDict{{"title", "Imported"}});
    result.warnings = {"Unknown key dropped"};
    window->applyImport(result);
    // The imported domain replaces the whole configuration; keys from before the import are not
    // merged in.
    EXPECT_EQ(doc->model().setupManager(), (ConfigDict{{"title", "Imported"}}));
    EXPECT_EQ(view->editor().selectedStep(), std::nullopt);
    auto* area = view->findChild<QWidget*>("editor.bannerArea");
    ASSERT_NE(area, nullptr);
    auto* column = static_cast<QBoxLayout*>(view->layout());
    // Layout positions count from 0, so the toolbar is 0, its divider 1 and the banner 2.
    EXPECT_EQ(column->indexOf(area), 2); // toolbar, divider, banner
    ASSERT_NE(area->findChild<ImportResultBanner*>(), nullptr);

    window->dismissBanner();
    flush();
    EXPECT_EQ(view->findChild<QWidget*>("editor.bannerArea"), nullptr); // the divider goes with it

    // Brings the warning banner back, so the next import has one to remove.
    window->applyImport(result);
    // An import without warnings shows no banner and takes away the one left by the import before
    // it.
    ImportProfileResult clean;
    clean.fileName = "Clean.plist";
    clean.domains.insert(Domain::welcome, ConfigDict{{"headline", "Hi"}});
    window->applyImport(clean);
    flush();
    EXPECT_EQ(view->findChild<QWidget*>("editor.bannerArea"), nullptr);
    // A file with nothing but a Welcome domain still switches to the Setup Checklist tab, which
    // Welcome belongs to, and the inspector goes to Setup Checklist rather than to Welcome.
    EXPECT_EQ(doc->model().activeTab(), ProductTab::setupChecklist);
    EXPECT_EQ(view->editor().xmlDomain(), Domain::setupChecklist);
    controller.closeAll();
}

TEST_F(EditorWindowTest, TemplateButtonsReplaceOnlyTheActiveProductAndClearTheSelection) {
    struct Case {
        ProductTab tab;
        QString button;
    };
    for (const Case& c : QList<Case>{{ProductTab::setupManager, "toolbar.blank"},
                                     {ProductTab::setupManager, "toolbar.sample"},
                                     {ProductTab::setupChecklist, "toolbar.blank"},
                                     {ProductTab::setupChecklist, "toolbar.sample"}}) {
        // Each case gets a new document, so the template applied in one round can't satisfy the
        // checks of the next.
        PlumoraDocument doc;
        ProjectModel& m = doc.model();
        // The same recognizable content goes into the three configurations, so one that a button
        // must not touch can be compared as a whole.
        const ConfigDict edited{{"title", "Edited"}};
        m.setSetupManager(edited);
        m.setSetupChecklist(edited);
        m.setWelcome(edited);
        // Jamf School is set because the Setup Manager sample depends on the target; a sample made
        // for another target would not match below.
        m.setTarget(MDMTarget::jamfSchool);
        m.setActiveTab(c.tab);
        ContentView view(doc.model(), Composition::editorServices(), Composition::debugRunners(),
                         BrandingPackaging::real());
        // An action and a step are both selected, since either template button has to clear both,
        // whichever product is active.
        view.editor().setSelectedAction(0);
        view.editor().setSelectedStep(0);
        click(&view, c.button);
        const bool sample = c.button == "toolbar.sample";
        if (c.tab == ProductTab::setupChecklist) {
            EXPECT_EQ(m.setupManager(), edited);
            EXPECT_EQ(m.setupChecklist(),
                      sample ? Templates::sampleChecklist() : Templates::blankChecklist());
            // The checklist tab covers two configurations, so its buttons replace Welcome together
            // with Setup Checklist.
            EXPECT_EQ(m.welcome(), sample ? Templates::sampleWelcome() : Templates::blankWelcome());
        } else {
            EXPECT_EQ(m.setupManager(), sample ? Templates::sampleSetupManager(MDMTarget::jamfSchool)
                                               : Templates::blankSetupManager());
            EXPECT_EQ(m.setupChecklist(), edited);
            EXPECT_EQ(m.welcome(), edited);
        }
        EXPECT_EQ(view.editor().selectedAction(), std::nullopt);
        EXPECT_EQ(view.editor().selectedStep(), std::nullopt);
    }
}

TEST_F(EditorWindowTest, TargetPickerWritesTheComputerIdentifierVariable) {
    // Starts without a computerID, so the first choice has to add the key and the second one has
    // to change it.
    model().setSetupManager(ConfigDict{{"title", "No identifier yet"}});
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    chooseSegment(&view, "toolbar.target", 1);
    EXPECT_EQ(model().target(), MDMTarget::jamfSchool);
    EXPECT_EQ(model().setupManager().value("computerID"), ConfigValue("%udid%"));
    chooseSegment(&view, "toolbar.target", 0);
    EXPECT_EQ(model().setupManager().value("computerID"), ConfigValue("$JSSID"));
    // The order counts as well: the new key comes after "title", and the second choice overwrites
    // it in place instead of adding another.
    EXPECT_EQ(model().setupManager().keys(), (QStringList{"title", "computerID"}));
}

TEST_F(EditorWindowTest, PreflightSummaryShowsOnlyWithIssuesAndFollowsEdits) {
    // The three configurations are emptied because a new document may bring content with issues of
    // its own.
    model().setSetupManager(ConfigDict());
    model().setSetupChecklist(ConfigDict());
    model().setWelcome(ConfigDict());
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    // isVisible() is true just for widgets whose parents are shown too, so without this the later
    // check could not pass.
    view.show();
    auto* summary = find<QLabel>(&view, "toolbar.preflightSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->isVisible());
    // One enrollment action with an empty label is enough to raise an issue, and the view must
    // notice the edit by itself.
    model().setSetupManager(
        ConfigDict{{"enrollmentActions", ConfigValue(ConfigArray{ConfigValue(ConfigDict{{"label", ""}})})}});
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->text().contains(" · ")) << summary->text().toStdString();
    EXPECT_NE(summary->text(), "No issues found");
}

} // namespace

namespace {

TEST_F(EditorWindowTest, TheActiveServerBadgeDrawsItsTextInItsTintInTheProjectWindow) {
    ScriptedPanels panels;
    DocumentController controller(panels, Composition::projectWindows());
    controller.savePrompt = [](PlumoraDocument*) { return DocumentController::SaveAnswer::discard; };
    auto* window = qobject_cast<ProjectWindow*>(controller.windowFor(controller.newDocument()));
    window->show();
    flush();
    auto* label = find<QLabel>(window, QStringLiteral("activeServer.label"));
    ASSERT_NE(label, nullptr);
    // With the defaults cleared no server is set up, which is the state drawn in the warning
    // colour.
    ASSERT_EQ(label->text(), QStringLiteral("No Jamf Pro server"));
    // Asks for the role the label really paints with; the palette may hold the tint under another
    // role than the usual one.
    EXPECT_EQ(label->palette().color(label->foregroundRole()), Tokens::warning());
    // And so it is drawn: the title bar's button-text ink would draw it black.
    const QImage drawn = label->grab().toImage();
    int tinted = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Adds 1 for an orange pixel and 0 otherwise. 255, 149, 0 counts; black fails on red,
            // white fails on green and blue, and the blended edges of letters may fall outside the
            // range.
            tinted += c.red() > 200 && c.green() > 100 && c.green() < 190 && c.blue() < 90;
        }
    // A few stray pixels from smoothing would not do; more than 20 means that the letters
    // themselves carry the tint.
    EXPECT_GT(tinted, 20);
}

} // namespace
