#include "support/CutPlaceholders.h"
#include "support/EditorPickers.h"
#include "support/ModelPrinters.h"
#include "support/ScriptedPanels.h"

#include "editor/core/EditorState.h"
#include "editor/fields/BundleSearchPills.h"
#include "editor/fields/DockItemsEditor.h"
#include "editor/fields/ScriptHookField.h"
#include "editor/fields/StepEditor.h"
#include "editor/sidebars/AccordionSection.h"
#include "editor/sidebars/ChecklistSections.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "editor/sidebars/ChecklistSteps.h"
#include "editor/sidebars/ItemList.h"
#include "editor/sidebars/ItemRow.h"
#include "editor/sidebars/PPPCSection.h"
#include "editor/sidebars/StepsSection.h"
#include "editor/sidebars/WelcomeSection.h"
#include "look/ToneLabel.h"

#include "catalog_io/BundleCatalog.h"
#include "catalog_io/StepLibrary.h"
#include "editor/fields/QuickAddPill.h"
#include "look/Tokens.h"
#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"
#include "support/WriteFault.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

ConfigDict step(const QString& id, const QString& kind = QStringLiteral("message")) {
    return {{"kind", kind}, {"identifier", id}};
}

class ChecklistSidebarTest : public ::testing::Test {
protected:
    void SetUp() override { model.setActiveTab(ProductTab::setupChecklist); }
    void TearDown() override { flush(); }
    ChecklistSidebar* make() {
        SidebarServices s(pickers());
        s.isFrontWindow = [this](const QWidget*) { return front; };
        sidebar = std::make_unique<ChecklistSidebar>(model, editor, s);
        sidebar->resize(370, 900);
        return sidebar.get();
    }
    template <typename T = QWidget> T* find(const QString& name) {
        T* w = sidebar->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void setSteps(const QList<ConfigDict>& steps) { model.setItems(steps, Domain::setupChecklist); }
    QStringList ids() const {
        QStringList out;
        for (const ConfigDict& d : model.items(Domain::setupChecklist)) {
            const ConfigValue* id = d.find("identifier");
            out << (id && id->isString() ? id->string() : QStringLiteral("<none>"));
        }
        return out;
    }

    bool front = true;
    ProjectModel model;
    EditorState editor;
    std::unique_ptr<ChecklistSidebar> sidebar;
};

TEST(ChecklistStepsTest, IdentifiersStayUnique) {
    struct Case {
        const char* name;
        QList<ConfigDict> existing;
        ConfigDict added;
        QString expected;
    };
    const QList<Case> cases{
        {"free identifier is kept", {step("a")}, step("b"), "b"},
        {"taken identifier gets -2", {step("a")}, step("a"), "a-2"},
        {"next free number", {step("x"), step("x-2")}, step("x"), "x-3"},
        {"missing identifier becomes step", {}, ConfigDict{{"kind", "message"}}, "step"},
        {"empty identifier becomes step-2", {step("step")}, step(""), "step-2"},
        {"non-text identifier becomes step", {}, ConfigDict{{"identifier", qint64(4)}}, "step"},
    };
    for (const Case& c : cases) {
        ProjectModel model;
        model.setItems(c.existing, Domain::setupChecklist);
        ChecklistSteps::append(c.added, model);
        const QList<ConfigDict> items = model.items(Domain::setupChecklist);
        ASSERT_EQ(items.size(), c.existing.size() + 1) << c.name;
        EXPECT_EQ(items.last().value("identifier"), ConfigValue(c.expected)) << c.name;
    }
    // A key that was absent goes last; one that was there keeps its place.
    ProjectModel model;
    ChecklistSteps::append(ConfigDict{{"kind", "message"}, {"title", "T"}}, model);
    ChecklistSteps::append(ConfigDict{{"identifier", ""}, {"kind", "message"}}, model);
    EXPECT_EQ(model.items(Domain::setupChecklist).at(0).keys(), (QStringList{"kind", "title", "identifier"}));
    EXPECT_EQ(model.items(Domain::setupChecklist).at(1).keys(), (QStringList{"identifier", "kind"}));
}

TEST(ChecklistStepsTest, DuplicateInsertsCopyWithNewIdentifierAndSelectsIt) {
    ProjectModel model;
    EditorState editor;
    model.setItems({step("x"), step("x-2"), ConfigDict{{"kind", "open"}, {"item", "/A.app"}}},
                   Domain::setupChecklist);
    ChecklistSteps::duplicate(0, model, editor);
    QList<ConfigDict> items = model.items(Domain::setupChecklist);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(1), step("x-3"));
    EXPECT_EQ(editor.selectedStep(), 1);
    // A step without an identifier still gets one on its copy, last.
    ChecklistSteps::duplicate(3, model, editor);
    items = model.items(Domain::setupChecklist);
    EXPECT_EQ(items.at(4), (ConfigDict{{"kind", "open"}, {"item", "/A.app"}, {"identifier", "step"}}));
    EXPECT_EQ(editor.selectedStep(), 4);
    ChecklistSteps::duplicate(5, model, editor);
    EXPECT_EQ(model.items(Domain::setupChecklist).size(), 5);
}

TEST_F(ChecklistSidebarTest, NoPlaceholderIsCut) {
    QList<ConfigDict> steps;
    for (StepKind kind : allStepKinds())
        steps << step("s" + QString::number(steps.size()), rawValue(kind));
    setSteps(steps);
    make();
    sidebar->show();
    for (const QString key : {"steps", "window", "welcome", "pppc", "advanced"}) {
        editor.setOpenChecklistSection(key);
        flush();
        EXPECT_EQ(cutPlaceholders(sidebar.get()), QStringList()) << key.toStdString();
    }
    for (int i = 0; i < steps.size(); ++i) {
        editor.setSelectedStep(i);
        flush();
        EXPECT_EQ(cutPlaceholders(sidebar.get()), QStringList())
            << "step " << rawValue(allStepKinds().at(i)).toStdString();
    }
}

TEST_F(ChecklistSidebarTest, MenuCommandsActOnTheSelectedStep) {
    setSteps({step("a"), step("b"), step("c")});
    make();
    NotificationBus& bus = NotificationBus::shared();
    // No selection: nothing happens.
    emit bus.duplicateSelectedItem();
    emit bus.moveSelectedItemUp();
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c"}));

    editor.setSelectedStep(1);
    emit bus.duplicateSelectedItem();
    EXPECT_EQ(ids(), (QStringList{"a", "b", "b-2", "c"}));
    EXPECT_EQ(editor.selectedStep(), 2);

    emit bus.moveSelectedItemDown();
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c", "b-2"}));
    EXPECT_EQ(editor.selectedStep(), 3);
    emit bus.moveSelectedItemDown(); // the last step does not move down
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c", "b-2"}));
    editor.setSelectedStep(0);
    emit bus.moveSelectedItemUp(); // nor the first up
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c", "b-2"}));

    // Another window in front, or the other tab active: nothing.
    front = false;
    emit bus.duplicateSelectedItem();
    front = true;
    model.setActiveTab(ProductTab::setupManager);
    emit bus.moveSelectedItemDown();
    emit bus.duplicateSelectedItem();
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c", "b-2"}));

    // A selection past the end shows the sections and the commands do nothing.
    model.setActiveTab(ProductTab::setupChecklist);
    editor.setSelectedStep(9);
    emit bus.duplicateSelectedItem();
    emit bus.moveSelectedItemUp();
    EXPECT_EQ(ids(), (QStringList{"a", "b", "c", "b-2"}));
    flush();
    EXPECT_EQ(sidebar->stepEditor(), nullptr);
    EXPECT_TRUE(sidebar->sections()->isVisibleTo(sidebar.get()));
}

TEST_F(ChecklistSidebarTest, StepsOpenFirstAdvancedClosesThem) {
    setSteps({step("a"), step("b")});
    ConfigDict c = model.setupChecklist();
    c.set("steps", ConfigValue(ConfigArray{ConfigValue("junk"), c.value("steps")->array().at(0),
                                           c.value("steps")->array().at(1)}));
    model.setSetupChecklist(c);
    make();
    AccordionSection* steps = sidebar->sections()->section("steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->isOpen());
    EXPECT_EQ(steps->title(), "Steps (2)");
    EXPECT_NE(sidebar->findChild<StepsSection*>(), nullptr);
    find<QAbstractButton>("section.advanced")->click();
    EXPECT_FALSE(steps->isOpen());
    EXPECT_EQ(editor.openChecklistSection(), "advanced");
    EXPECT_NE(sidebar->findChild<QWidget*>("checklistAdvanced.fields"), nullptr);
    model.setSetupChecklist(ConfigDict{{"steps", "not an array"}});
    EXPECT_EQ(steps->title(), "Steps (0)");
}

TEST_F(ChecklistSidebarTest, WindowTogglesShowTheirDefaults) {
    make();
    find<QAbstractButton>("section.window")->click();
    auto* hide = find<QCheckBox>("toggle.Hide other apps at launch");
    auto* debug = find<QCheckBox>("toggle.DEBUG mode (no changes applied)");
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(debug->isChecked());
    hide->click();
    EXPECT_EQ(model.setupChecklist().value("hideOtherApps"), ConfigValue(false));
    QTest::keyClicks(find<QWidget>("field.Sidebar title"), "Get set up");
    EXPECT_EQ(model.setupChecklist().value("title"), ConfigValue("Get set up"));
}

TEST_F(ChecklistSidebarTest, PillsAndLibraryAppendWithoutSelecting) {
    make();
    find<QAbstractButton>("newStep.message")->click();
    find<QAbstractButton>("newStep.message")->click();
    QStringList now = ids();
    ASSERT_EQ(now.size(), 2);
    EXPECT_NE(now.at(0), now.at(1));
    EXPECT_TRUE(now.at(0).startsWith("message-"));
    EXPECT_EQ(editor.selectedStep(), std::nullopt);
    const LibraryCategory& first = StepLibrary::stepLibrary().first();
    find<QAbstractButton>("checklistLibrary.item." + first.items.first().label)->click();
    EXPECT_EQ(model.items(Domain::setupChecklist).size(), 3);
    EXPECT_EQ(editor.selectedStep(), std::nullopt);
    EXPECT_EQ(sidebar->stepEditor(), nullptr);
}

TEST_F(ChecklistSidebarTest, RowsRemoveMoveAndSelect) {
    setSteps({step("a"), step("b"), step("c")});
    make();
    auto* list = sidebar->findChild<StepsSection*>()->list();
    auto row = [&](int i) { return qobject_cast<ItemRow*>(list->rowAt(i)); };
    ASSERT_EQ(list->count(), 3);
    EXPECT_FALSE(row(0)->data().onMoveUp);
    EXPECT_FALSE(row(2)->data().onMoveDown);
    editor.setSelectedStep(2);
    flush();
    // the step editor replaced the sections; go back
    ASSERT_NE(sidebar->stepEditor(), nullptr);
    EXPECT_EQ(sidebar->stepEditor()->index(), 2);
    find<QAbstractButton>("step.back")->click();
    flush();
    EXPECT_EQ(editor.selectedStep(), std::nullopt);
    EXPECT_EQ(sidebar->stepEditor(), nullptr);

    auto* section = sidebar->findChild<StepsSection*>();
    editor.setSelectedStep(2);
    section->remove(0); // above the selection: it moves up with its step
    EXPECT_EQ(ids(), (QStringList{"b", "c"}));
    EXPECT_EQ(editor.selectedStep(), 1);
    section->move(1, -1);
    EXPECT_EQ(ids(), (QStringList{"c", "b"}));
    EXPECT_EQ(editor.selectedStep(), 0);
    section->remove(0); // the selected step itself: selection cleared
    EXPECT_EQ(editor.selectedStep(), std::nullopt);
    section->remove(5);
    EXPECT_EQ(ids(), (QStringList{"b"}));
    flush();
    ASSERT_EQ(section->list()->count(), 1);
    auto* only = qobject_cast<ItemRow*>(section->list()->rowAt(0));
    EXPECT_FALSE(only->data().onMoveUp);
    EXPECT_FALSE(only->data().onMoveDown);
    // a click on the row opens the step editor
    only->data().onSelect();
    flush();
    ASSERT_NE(sidebar->stepEditor(), nullptr);
    EXPECT_FALSE(sidebar->sections()->isVisibleTo(sidebar.get()));
}

TEST(StepsSectionTest, RowTitlesAndSubtitles) {
    struct Case {
        ConfigDict step;
        QString title;
        QString subtitle;
    };
    const QList<Case> cases{
        {ConfigDict{{"kind", "dock"},
                    {"identifier", "d"},
                    {"dockItems", ConfigValue::strings({"/A.app", "/B.app", "/C.app"})}},
         "d", "3 items · add"},
        {ConfigDict{{"kind", "dock"}, {"dockAction", ConfigValue::strings({"keep", "replace"})}}, "Dock",
         "0 items · keep, replace"},
        {ConfigDict{{"kind", "defaultApp"},
                    {"bundle-id", "com.apple.Safari"},
                    {"urlScheme", ConfigValue::strings({"http", "https"})}},
         "Default App", "com.apple.Safari · http, https"},
        {ConfigDict{{"kind", "defaultApp"}, {"bundle-id", "com.apple.Safari"}}, "Default App",
         "com.apple.Safari"},
        {ConfigDict{{"kind", "screensharing"}, {"bundle-id", ConfigValue::strings({"a", "b"})}},
         "Screen Recording", "a, b"},
        {ConfigDict{{"kind", "open"},
                    {"title", ConfigDict{{"de", "Öffnen"}, {"en", "Open it"}}},
                    {"item", "/X.app"}},
         "Open it", "/X.app"},
        {ConfigDict{{"kind", "wallpaper"}, {"title", ""}, {"path", "/Library/Desktop"}}, "Wallpaper",
         "/Library/Desktop"},
        {ConfigDict{{"kind", "agreement"}, {"document", "/EULA.pdf"}}, "Agreement", "/EULA.pdf"},
        {ConfigDict{{"kind", "bogus"}, {"identifier", "odd"}}, "odd", "odd"},
        {ConfigDict{{"kind", "bogus"}}, "Step", ""},
    };
    for (const Case& c : cases) {
        const std::optional<StepKind> kind = detectStepKind(c.step);
        EXPECT_EQ(StepsSection::rowTitle(c.step, kind), c.title) << ::testing::PrintToString(c.step);
        EXPECT_EQ(StepsSection::subtitle(c.step, kind), c.subtitle) << ::testing::PrintToString(c.step);
    }
}

TEST(StepEditorTest, WritesReplaceOnlyTheEditedElement) {
    ProjectModel model;
    model.setSetupChecklist(ConfigDict{
        {"title", "T"},
        {"steps",
         ConfigValue(ConfigArray{ConfigValue(step("a")), ConfigValue("note"), ConfigValue(step("b"))})}});
    StepEditor second(model, 1, pickers());
    EXPECT_EQ(second.step().get(), step("b"));
    second.step().value("title").set(ConfigValue("Second"));
    const ConfigArray& raw = model.setupChecklist().value("steps")->array();
    ASSERT_EQ(raw.size(), 3);
    EXPECT_EQ(raw.at(0), ConfigValue(step("a")));
    EXPECT_EQ(raw.at(1), ConfigValue("note"));
    EXPECT_EQ(raw.at(2),
              ConfigValue(ConfigDict{{"kind", "message"}, {"identifier", "b"}, {"title", "Second"}}));
    auto* title = second.findChild<QWidget*>("step.title");
    ASSERT_NE(title, nullptr);
    // A step that went away takes no writes.
    StepEditor gone(model, 5, pickers());
    gone.step().value("title").set(ConfigValue("X"));
    EXPECT_EQ(model.setupChecklist().value("steps")->array().size(), 3);
}

TEST(WelcomeSectionTest, LanguagePillsFollowTheList) {
    ProjectModel model;
    WelcomeSection section(model);
    auto* pills = section.findChild<QWidget*>("welcome.languagePills");
    ASSERT_NE(pills, nullptr);
    EXPECT_EQ(pills->findChildren<QuickAddPill*>().size(), 20);
    EXPECT_FALSE(pills->isHidden());
    section.findChild<QuickAddPill*>("quickAdd.de")->click();
    EXPECT_EQ(model.welcome().value("languages"), ConfigValue::strings({"de"}));
    EXPECT_EQ(section.findChild<QuickAddPill*>("quickAdd.de"), nullptr);
    EXPECT_EQ(pills->findChildren<QuickAddPill*>().size(), 19);
    // A single string becomes an array of two; non-text entries are dropped.
    model.setWelcome(ConfigDict{{"languages", "fr"}});
    section.findChild<QuickAddPill*>("quickAdd.nl")->click();
    EXPECT_EQ(model.welcome().value("languages"), ConfigValue::strings({"fr", "nl"}));
    model.setWelcome(
        ConfigDict{{"languages", ConfigValue(ConfigArray{ConfigValue(qint64(1)), ConfigValue("DE")})}});
    ASSERT_NE(section.findChild<QuickAddPill*>("quickAdd.de"), nullptr); // case counts
    section.findChild<QuickAddPill*>("quickAdd.de")->click();
    EXPECT_EQ(model.welcome().value("languages"), ConfigValue::strings({"DE", "de"}));
    model.setWelcome(ConfigDict{{"languages", ConfigValue::strings(BundleCatalog::languages())}});
    EXPECT_TRUE(pills->isHidden());
    // Toggles absent show on; clearing a text field removes its key.
    auto* show = section.findChild<QCheckBox*>("toggle.Show the full-screen Welcome");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isChecked());
    show->click();
    EXPECT_EQ(model.welcome().value("showWelcome"), ConfigValue(false));
    auto* open = section.findChild<QLineEdit*>("field.Open when finished");
    ASSERT_NE(open, nullptr);
    QTest::keyClicks(open, "x");
    EXPECT_EQ(model.welcome().value("openWhenFinished"), ConfigValue("x"));
    QTest::keyClick(open, Qt::Key_Backspace);
    EXPECT_EQ(model.welcome().value("openWhenFinished"), std::nullopt);
}

TEST(PPPCSectionTest, SaveAndCopyWriteTheSameDocument) {
    QTemporaryDir dir;
    ProjectModel model;
    ScriptedPanels panels;
    panels.saveAnswers = {dir.filePath("Renamed.mobileconfig"),
                          dir.filePath("missing/folder/x.mobileconfig")};
    PPPCSection section(model, panels);
    auto* result = section.findChild<ToneLabel*>("checklistPPPC.result");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isHidden());
    section.findChild<QAbstractButton*>("saveChecklistPPPC")->click();
    ASSERT_EQ(panels.saved.size(), 1);
    EXPECT_EQ(panels.saved[0].proposedName, "Setup Checklist - PPPC and Login Items.mobileconfig");
    EXPECT_EQ(result->text(), "Saved Renamed.mobileconfig.");
    QFile saved(dir.filePath("Renamed.mobileconfig"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml"));
    EXPECT_TRUE(bytes.contains("com.jamf.setupchecklist"));

    section.findChild<QAbstractButton*>("saveChecklistPPPC")->click();
    EXPECT_TRUE(result->text().startsWith("Could not save: ")) << result->text().toStdString();
    EXPECT_EQ(result->currentColor(), Tokens::error());

    section.findChild<QAbstractButton*>("copyChecklistPPPC")->click();
    EXPECT_EQ(result->text(), "Copied the profile XML.");
    EXPECT_EQ(result->currentColor(), Tokens::success());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), bytes);
}

TEST(PPPCSectionTest, AProfileThatCannotBeSavedWholeSaysWhyAndKeepsTheOldFile) {
    WriteFault::forEachKind([&](WriteFault& fault) {
        ProjectModel model;
        const QString target = fault.put("PPPC.mobileconfig", "the old profile");
        ScriptedPanels panels;
        panels.saveAnswers = {target};
        PPPCSection section(model, panels);
        section.show();
        auto* result = section.findChild<ToneLabel*>("checklistPPPC.result");
        ASSERT_NE(result, nullptr);
        fault.arm();
        section.findChild<QAbstractButton*>("saveChecklistPPPC")->click();
        fault.disarm();
        EXPECT_EQ(result->text(), "Could not save: " + fault.reason());
        EXPECT_TRUE(result->isVisible());
        EXPECT_EQ(result->currentColor(), Tokens::error());
        EXPECT_EQ(WriteFault::bytesOf(target), "the old profile");
    });
}

TEST(StepEditorTest, KindChangesDropKeepAndFill) {
    const ConfigDict open{{"kind", "open"}, {"identifier", "o"}, {"item", "/A.app"}, {"hide", true}};
    const ConfigDict script = StepEditor::changedKind(open, StepKind::script);
    EXPECT_EQ(script.keys(),
              (QStringList{"kind", "identifier", "item", "hide", "title", "updateStatusScript"}));
    EXPECT_EQ(script.value("item"), ConfigValue("/A.app"));
    EXPECT_EQ(script.value("title"), ConfigValue("Script"));
    const ConfigDict back = StepEditor::changedKind(script, StepKind::open);
    EXPECT_EQ(back.keys(), (QStringList{"kind", "identifier", "item", "hide", "title"}));

    const ConfigDict agreement{{"kind", "agreement"}, {"identifier", "a"},    {"title", "T"},
                               {"message", "M"},      {"document", "/D.pdf"}, {"receipt", "/r"},
                               {"saveACopy", true}};
    EXPECT_EQ(StepEditor::changedKind(agreement, StepKind::message),
              (ConfigDict{{"kind", "message"}, {"identifier", "a"}, {"title", "T"}, {"message", "M"}}));
    const ConfigDict message{{"kind", "message"}, {"message", "Mine"}};
    const ConfigDict toAgreement = StepEditor::changedKind(message, StepKind::agreement);
    EXPECT_EQ(toAgreement.value("message"), ConfigValue("Mine"));
    EXPECT_EQ(toAgreement.value("document"), ConfigValue("/Library/Legal/EULA.pdf"));
    EXPECT_EQ(toAgreement.value("identifier"), std::nullopt);

    const ConfigDict defaultApp{{"kind", "defaultApp"},
                                {"bundle-id", ConfigValue::strings({"x"})},
                                {"urlScheme", "http"},
                                {"mayKeepCurrent", false}};
    const ConfigDict screen = StepEditor::changedKind(defaultApp, StepKind::screensharing);
    EXPECT_EQ(screen.value("bundle-id"), ConfigValue::strings({"x"}));
    EXPECT_EQ(screen.find("urlScheme"), nullptr);
    EXPECT_EQ(screen.find("mayKeepCurrent"), nullptr);
    EXPECT_EQ(screen.value("openAutomatically"), ConfigValue(true));
    EXPECT_EQ(screen.value("windowPosition"), ConfigValue("right"));

    EXPECT_EQ(StepEditor::changedKind(open, StepKind::open), open);
    const ConfigDict browser{{"kind", "browser"}, {"url", "https://x"}, {"identifier", "b"}};
    EXPECT_EQ(StepEditor::changedKind(browser, StepKind::open),
              (ConfigDict{{"kind", "open"},
                          {"url", "https://x"},
                          {"identifier", "b"},
                          {"title", "Open"},
                          {"item", "/Applications/Self Service+.app"}}));
}

TEST(StepEditorTest, Slugs) {
    const QList<std::pair<QString, QString>> cases{
        {"Install Apps!", "install-apps"},
        {"Über 2 Café", "über-2-café"},
        {"  --  ", ""},
        {"a  -- b", "a-b"},
        {"Ünïcode 🎉 ok", "ünïcode-ok"},
        {"", ""},
    };
    for (const auto& [title, slug] : cases)
        EXPECT_EQ(StepEditor::slug(title), slug) << title.toStdString();
}

TEST(StepEditorTest, IdentifierFollowsTitleAndDuplicatesShow) {
    ProjectModel model;
    model.setItems({ConfigDict{{"kind", "message"}, {"identifier", "install-apps"}},
                    ConfigDict{{"kind", "message"}},
                    ConfigDict{{"kind", "message"}, {"identifier", "welcome"}}},
                   Domain::setupChecklist);
    {
        StepEditor editor(model, 1, pickers());
        auto* title = editor.findChild<QLineEdit*>("localized.Title");
        ASSERT_NE(title, nullptr);
        QTest::keyClicks(title, "Install Apps!");
        EXPECT_EQ(model.items(Domain::setupChecklist).at(1).value("identifier"),
                  ConfigValue("install-apps-2"));
        QTest::keyClicks(title, " now");
        EXPECT_EQ(model.items(Domain::setupChecklist).at(1).value("identifier"),
                  ConfigValue("install-apps-2"));
        EXPECT_FALSE(editor.isDuplicateIdentifier());
    }
    model.setItems({ConfigDict{{"kind", "message"}},
                    ConfigDict{{"kind", "message"}, {"identifier", "welcome"}},
                    ConfigDict{{"kind", "message"}, {"identifier", "Welcome"}}},
                   Domain::setupChecklist);
    {
        StepEditor editor(model, 0, pickers());
        auto* title = editor.findChild<QLineEdit*>("localized.Title");
        QTest::keyClicks(title, "Go");
        EXPECT_EQ(model.items(Domain::setupChecklist).at(0).value("identifier"), ConfigValue("go"));
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClick(title, Qt::Key_Backspace); // clearing the title keeps the identifier
        EXPECT_EQ(model.items(Domain::setupChecklist).at(0).value("identifier"), ConfigValue("g"));
        auto* id = editor.findChild<QLineEdit*>("step.identifier");
        ASSERT_NE(id, nullptr);
        id->selectAll();
        QTest::keyClicks(id, "welcome");
        EXPECT_TRUE(editor.isDuplicateIdentifier());
        EXPECT_FALSE(editor.findChild<QWidget*>("step.duplicateIdentifier")->isHidden());
        // typed by hand: later titles leave it alone
        QTest::keyClicks(title, "Other");
        EXPECT_EQ(model.items(Domain::setupChecklist).at(0).value("identifier"), ConfigValue("welcome"));
    }
    StepEditor third(model, 2, pickers());
    EXPECT_FALSE(third.isDuplicateIdentifier()); // case counts
}

TEST(StepEditorTest, PickerAndConditionalFields) {
    ProjectModel model;
    model.setItems({ConfigDict{{"kind", "browser"}, {"windowPosition", "center"}, {"showSidebar", "true"}}},
                   Domain::setupChecklist);
    StepEditor editor(model, 0, pickers());
    auto* kind = editor.findChild<QComboBox*>("step.kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentText(), "Unknown");
    EXPECT_EQ(editor.findChild<ToneLabel*>("step.kindTitle")->text(), "Unknown step");
    auto* position = editor.findChild<QComboBox*>("picker.Window position");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->currentText(), "center (default)");
    auto* sidebar = editor.findChild<QComboBox*>("step.showSidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->currentText(), "follows window position");
    sidebar->setCurrentIndex(sidebar->findText("always"));
    emit sidebar->activated(sidebar->currentIndex());
    EXPECT_EQ(model.items(Domain::setupChecklist).at(0).value("showSidebar"), ConfigValue(true));
    EXPECT_TRUE(editor.findChild<QWidget*>("step.focusFields")->isHidden());
    position->setCurrentIndex(position->findText("focus"));
    emit position->activated(position->currentIndex());
    EXPECT_FALSE(editor.findChild<QWidget*>("step.focusFields")->isHidden());
    EXPECT_TRUE(editor.findChild<QWidget*>("step.movieToggles")->isHidden());
    QTest::keyClicks(editor.findChild<QLineEdit*>("field.Movie (looping, muted)"), "/m.mov");
    EXPECT_FALSE(editor.findChild<QWidget*>("step.movieToggles")->isHidden());

    kind->setCurrentIndex(kind->findText("Dock"));
    emit kind->activated(kind->currentIndex());
    const ConfigDict step = model.items(Domain::setupChecklist).at(0);
    EXPECT_EQ(step.value("kind"), ConfigValue("dock"));
    EXPECT_EQ(step.value("dockItems"),
              ConfigValue::strings({"com.apple.systempreferences", "com.jamf.selfserviceplus"}));
    EXPECT_EQ(kind->findText("Unknown"), -1);
    flush();
    EXPECT_NE(editor.findChild<QWidget*>("step.kindFields"), nullptr);
}

TEST(DockItemsEditorTest, DropsAndPicksAppendOnce) {
    ProjectModel model;
    model.setItems({ConfigDict{{"kind", "dock"}, {"dockItems", "com.apple.mail"}}}, Domain::setupChecklist);
    StepEditor editor(model, 0, pickers());
    flush();
    auto* dock = editor.findChild<DockItemsEditor*>();
    ASSERT_NE(dock, nullptr);
    auto items = [&] { return model.items(Domain::setupChecklist).at(0).value("dockItems"); };
    EXPECT_FALSE(dock->dropURLs({QUrl("https://example.com/app")}));
    EXPECT_EQ(items(), ConfigValue("com.apple.mail"));
    EXPECT_TRUE(dock->dropURLs({QUrl::fromLocalFile("/Applications/Safari.app"), QUrl("https://x")}));
    EXPECT_TRUE(dock->dropURLs({QUrl::fromLocalFile("/Applications/Safari.app")}));
    EXPECT_EQ(items(), ConfigValue::strings({"com.apple.mail", "/Applications/Safari.app"}));

    auto* search = dock->findChild<BundleSearchPills*>();
    ASSERT_NE(search, nullptr);
    for (const BundleEntry& entry : search->results())
        EXPECT_NE(entry.bundleID, "com.apple.mail"); // already listed: not offered
    auto* query = dock->findChild<QLineEdit*>("bundleSearch.Add an app");
    ASSERT_NE(query, nullptr);
    QTest::keyClicks(query, " zzqqxx ");
    auto* none = dock->findChild<ToneLabel*>("bundleSearch.noMatch");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isHidden());
    EXPECT_EQ(none->text(), "No app matches \" zzqqxx \".");
    query->clear();
    QTest::keyClicks(query, "   ");
    const QList<BundleEntry> all = search->results();
    ASSERT_FALSE(all.isEmpty());
    const BundleEntry first = all.first();
    auto pills = dock->findChildren<QuickAddPill*>();
    ASSERT_FALSE(pills.isEmpty());
    pills.first()->click();
    EXPECT_EQ(items()->stringList().last(), first.bundleID);
    for (const BundleEntry& entry : search->results())
        EXPECT_NE(entry.bundleID, first.bundleID);
}

TEST(ScriptHookFieldTest, PathsRoundTripThroughTheStoredCommand) {
    const QStringList paths{"/Library/Management/step.sh", "/Users/Shared/my \"quoted\" script.sh",
                            "/tmp/back\\slash\\\"mix",     "/tmp/`rm -rf ~`.sh",
                            "/tmp/with spaces/ and $HOME", ""};
    for (const QString& path : paths) {
        const QString command = ScriptHookField::execCommand(path);
        EXPECT_TRUE(command.startsWith("exec \"") && command.endsWith('"')) << command.toStdString();
        EXPECT_EQ(ScriptHookField::execPath(command), path) << command.toStdString();
    }
    EXPECT_EQ(ScriptHookField::execCommand("/a\"b`c\\d"), "exec \"/a\\\"b\\`c\\\\d\"");
    EXPECT_EQ(ScriptHookField::execCommand("/a\nb"), "exec \"/ab\"");
    EXPECT_EQ(ScriptHookField::execPath(QString("#!/bin/sh\nexec \"/x\"")), std::nullopt);
    EXPECT_EQ(ScriptHookField::execPath(QString("exec \"/x\" --flag")), std::nullopt);
    EXPECT_EQ(ScriptHookField::execPath(std::nullopt), std::nullopt);

    // The real shell runs the file the field shows.
    QTemporaryDir dir;
    const QString path = dir.filePath("a \"q\" `b` \\c $d.sh");
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ran\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess sh;
    sh.start("/bin/sh", {"-c", ScriptHookField::execCommand(path)});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.readAllStandardOutput(), "ran\n") << sh.readAllStandardError().toStdString();
}

TEST(ScriptHookFieldTest, ModeFollowsTheValueUntilPicked) {
    ProjectModel model;
    model.setItems({ConfigDict{{"kind", "script"}, {"item", "/A.app"}}}, Domain::setupChecklist);
    StepEditor editor(model, 0, pickers());
    flush();
    auto* hook = editor.findChild<ScriptHookField*>("scriptHook.prepareScript");
    ASSERT_NE(hook, nullptr);
    EXPECT_FALSE(hook->isFile());
    hook->findChild<QAbstractButton*>("scriptHook.mode.prepareScript.File path")->click();
    EXPECT_TRUE(hook->isFile());
    EXPECT_EQ(model.items(Domain::setupChecklist).at(0).find("prepareScript"), nullptr);
    auto* path = hook->findChild<QLineEdit*>("scriptHook.path.prepareScript");
    ASSERT_NE(path, nullptr);
    QTest::keyClicks(path, "/x \"y\".sh");
    EXPECT_EQ(model.items(Domain::setupChecklist).at(0).value("prepareScript"),
              ConfigValue("exec \"/x \\\"y\\\".sh\""));
    EXPECT_EQ(path->text(), "/x \"y\".sh");
    path->selectAll();
    QTest::keyClick(path, Qt::Key_Delete);
    EXPECT_EQ(model.items(Domain::setupChecklist).at(0).find("prepareScript"), nullptr);
}

} // namespace
