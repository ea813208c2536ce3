/*
 * Drives an XMLInspector over a real ProjectModel and EditorState and checks what the user would
 * see: the editor's text, the status pill, the buttons, the error banner and the find bar. Most
 * tests change the model or type a draft, then compare the editor with text exported afresh from
 * the model. Widgets are found by object name, so those names are part of the contract. Delayed
 * work handed to Scheduler is collected instead of run, so a test decides when it happens. The
 * last two tests follow a large text that arrives over several passes of the event loop, so where
 * they process events matters.
 */
#include "editor/window/Inspector.h"
#include "catalog_io/JSONCodec.h"
#include "catalog_io/PlistExporter.h"
#include "editor/core/EditorState.h"
#include "editor/window/InspectorControls.h"
#include "editor/window/InspectorFindBar.h"
#include "look/AppPalette.h"
#include "look/Tokens.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "support/Contrast.h"
#include "support/LargeConfiguration.h"
#include "support/ModelPrinters.h"
#include "support/StandardDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString prologue = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                        "<plist version=\"1.0\">\n");

// Adds the line break after the body itself, so callers pass the body without one.
QString plist(const QString& body) {
    return prologue + body + QStringLiteral("\n</plist>\n");
}

class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the panel is built, because the chosen format is kept in the defaults
        // and a value left by an earlier test would decide the format the panel starts in.
        clearStandardDefaults();
        // Records each delay and its work at the same index of the two lists. Nothing runs until a
        // test calls the entry, so no test waits for real time.
        Scheduler::setSource([this](int ms, QObject*, std::function<void()> work) {
            delays.append(ms);
            pending.append(std::move(work));
        });
        // The model is filled before the inspector exists, so the first generated text already
        // describes this configuration. The list key is present but empty, which lets a test tell
        // a missing list from an empty one.
        model.setSetupManager(ConfigDict{{QStringLiteral("title"), ConfigValue("Hello")},
                                         {QStringLiteral("enrollmentActions"), ConfigValue(ConfigArray{})}});
        model.setWelcome(ConfigDict{{QStringLiteral("title"), ConfigValue("Welcome!")}});
        inspector = std::make_unique<XMLInspector>(model, editor);
        // The panel gets a size but is not shown here. Tests that need a real window, focus or
        // layout show it themselves.
        inspector->resize(400, 600);
    }
    void TearDown() override {
        // The panel goes first, while the recording source is still in place. After a test that
        // released the pointer this does nothing.
        inspector.reset();
        // The recording lambda holds this fixture's address, so it must be replaced before the
        // fixture is destroyed.
        Scheduler::setSource({});
    }

    // Searches the whole tree below the panel and gives null when no widget has both the name and
    // the type T.
    template <typename T = QWidget> T* child(const QString& name) const {
        return inspector->findChild<T*>(name);
    }
    QPlainTextEdit* text() const { return child<QPlainTextEdit>(QStringLiteral("xmlEditor")); }
    QString pill() const { return child<InspectorStatusPill>(QStringLiteral("inspector.status"))->text(); }
    // Asks whether the widget would be visible if the panel were, so it works on a panel that has
    // not been shown. A widget that does not exist counts as not shown, so a negative check
    // accepts both a hidden and an absent one.
    bool shows(const QString& name) const {
        QWidget* w = child(name);
        return w && w->isVisibleTo(inspector.get());
    }
    // The ASSERT leaves this helper and not the calling test, which goes on after recording the
    // failure.
    void click(const QString& name) const {
        auto* button = child<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
    }
    // Replaces the whole text in one step. The panel takes this for the user's typing, so it
    // starts a draft unless the text equals what is shown.
    void type(const QString& replacement) const { text()->setPlainText(replacement); }
    // Reads the model at the moment of the call, so call it after the change under test. It gives
    // the plist form whatever format the panel shows, so JSON checks build their expected text
    // through JSONCodec.
    QString exported(Domain domain) const {
        return QString::fromUtf8(PlistExporter::exportData(model, domain));
    }

    ProjectModel model;
    EditorState editor;
    // Declared after the model and the editor state it was given, so it is destroyed before them
    // even without TearDown.
    std::unique_ptr<XMLInspector> inspector;
    QList<int> delays;
    QList<std::function<void()>> pending;
};

TEST_F(InspectorTest, FreshPanelShowsTheSetupManagerExportInSync) {
    EXPECT_EQ(child<QLabel>(QStringLiteral("inspector.title"))->text(),
              QStringLiteral("com.jamf.setupmanager.plist"));
    EXPECT_TRUE(shows(QStringLiteral("inspector.title")));
    // The title and the domain picker stand in for each other: the title on the Setup Manager tab,
    // the picker on the checklist tab.
    EXPECT_FALSE(shows(QStringLiteral("inspector.domain")));
    EXPECT_EQ(text()->toPlainText(), exported(Domain::setupManager));
    EXPECT_TRUE(text()->toPlainText().startsWith(prologue));
    EXPECT_EQ(pill(), QStringLiteral("In sync"));
    EXPECT_FALSE(shows(QStringLiteral("inspector.button.Apply")));
    EXPECT_FALSE(shows(QStringLiteral("inspector.button.Revert")));
    EXPECT_FALSE(shows(QStringLiteral("inspector.error")));
    // A button's object name ends in its current label, so a change of label also changes the name
    // to look it up by.
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Copy XML")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("inspector.caption"))->text(),
              QStringLiteral("Edits here update the UI — click Apply. UI edits regenerate the XML."));
    EXPECT_EQ(child(QStringLiteral("inspector.find"))->toolTip(), QStringLiteral("Find in XML (⌘F)"));
    EXPECT_TRUE(child<QAbstractButton>(QStringLiteral("inspectorFormat.XML"))->isChecked());
}

TEST_F(InspectorTest, JSONFormatIsSharedRememberedAndDropsTheDraft) {
    type(QStringLiteral("unapplied"));
    // Makes sure there is a draft to lose; without it the check for no draft after the switch
    // would prove nothing.
    ASSERT_EQ(pill(), QStringLiteral("Edited"));
    click(QStringLiteral("inspectorFormat.JSON"));

    EXPECT_FALSE(inspector->draft());
    EXPECT_EQ(child<QLabel>(QStringLiteral("inspector.title"))->text(),
              QStringLiteral("com.jamf.setupmanager.json"));
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Copy JSON")));
    EXPECT_EQ(child(QStringLiteral("inspector.find"))->toolTip(), QStringLiteral("Find in JSON (⌘F)"));
    EXPECT_EQ(text()->toPlainText(),
              JSONCodec::encode(ConfigValue(PlistExporter::exportDict(model, Domain::setupManager))));
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("inspectorFormat")).value_or(QString()),
              QStringLiteral("JSON"));
    EXPECT_TRUE(child<QAbstractButton>(QStringLiteral("inspectorFormat.JSON"))->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(QStringLiteral("inspectorFormat.XML"))->isChecked());

    // Another window follows, and a new one starts in JSON.
    EditorState otherEditor;
    XMLInspector other(model, otherEditor);
    EXPECT_EQ(other.format(), InspectorFormat::json);
    click(QStringLiteral("inspectorFormat.XML"));
    EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("inspector.title"))->text(),
              QStringLiteral("com.jamf.setupmanager.plist"));

    // The stored names are matched by case: "json" is not "JSON", so the panel stays in XML.
    UserDefaults::standard().set(QStringLiteral("inspectorFormat"), ConfigValue("json"));
    EXPECT_EQ(inspector->format(), InspectorFormat::xml);
    // The panel is in XML already, so this click changes no format. It must still write the
    // setting, or "json" would stay stored.
    click(QStringLiteral("inspectorFormat.XML")); // a stray value is replaced by a real one
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("inspectorFormat")).value_or(QString()),
              QStringLiteral("XML"));
}

TEST_F(InspectorTest, ChecklistTabShowsTheDomainPickerAndChoosingADomainDropsTheDraft) {
    model.setActiveTab(ProductTab::setupChecklist);
    EXPECT_TRUE(shows(QStringLiteral("inspector.domain")));
    EXPECT_FALSE(shows(QStringLiteral("inspector.title")));
    EXPECT_EQ(text()->toPlainText(), exported(Domain::setupChecklist));

    // The draft belongs to the checklist text, so it must not survive into the text of another
    // domain.
    type(QStringLiteral("draft"));
    click(QStringLiteral("inspector.domain.setup.welcome"));
    EXPECT_EQ(editor.xmlDomain(), Domain::welcome);
    EXPECT_FALSE(inspector->draft());
    EXPECT_EQ(text()->toPlainText(), exported(Domain::welcome));
    EXPECT_TRUE(child<QAbstractButton>(QStringLiteral("inspector.domain.setup.welcome"))->isChecked());

    // On the Setup Manager tab the field is ignored.
    model.setActiveTab(ProductTab::setupManager);
    // The editor state still says welcome at this point; the active tab overrules it.
    EXPECT_EQ(inspector->currentDomain(), Domain::setupManager);
}

TEST_F(InspectorTest, TypingAndDeletingACharacterIsInSync) {
    text()->moveCursor(QTextCursor::End);
    QTest::keyClick(text(), Qt::Key_A);
    EXPECT_EQ(pill(), QStringLiteral("Edited"));
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Apply")));
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Revert")));
    QTest::keyClick(text(), Qt::Key_Backspace);
    // The draft outlives the backspace although it equals the generated text again. The pill and
    // the Apply button therefore depend on comparing the two texts, not on whether a draft exists.
    EXPECT_TRUE(inspector->draft());
    EXPECT_EQ(pill(), QStringLiteral("In sync"));
    EXPECT_FALSE(shows(QStringLiteral("inspector.button.Apply")));
}

// Each case must fail without side effects: the typed text, the model and the selection stay as
// they were, and the reason appears in the banner. The cases cover a wrong top-level type, text
// after the end, a list key that holds no list, and characters a plist cannot carry.
TEST_F(InspectorTest, FailedApplyKeepsTheTextTheModelAndTheSelection) {
    const QString managerXML =
        plist(QStringLiteral("<dict>\n\t<key>enrollmentActions</key>\n\t<string>x</string>\n</dict>"));
    struct Case {
        const char* name;
        InspectorFormat format;
        QString draft;
        QString message; // exact, or the start when `prefix`
        bool prefix = false;
    };
    const QList<Case> cases{
        {"json array", InspectorFormat::json, QStringLiteral("[1, 2]"),
         QStringLiteral("The JSON must be an object: { … }.")},
        {"json trailing", InspectorFormat::json, QStringLiteral("{}\n}"),
         QStringLiteral("Unexpected text after the end of the JSON (line 2)."), true},
        {"xml list key", InspectorFormat::xml, managerXML,
         QStringLiteral("enrollmentActions must be an <array>.")},
        {"json list key", InspectorFormat::json, QStringLiteral("{\"enrollmentActions\": \"x\"}"),
         QStringLiteral("enrollmentActions must be an array: [ … ].")},
        {"xml not a dict", InspectorFormat::xml, plist(QStringLiteral("<array/>")),
         QStringLiteral("Expected a <plist> with a top-level <dict>.")},
        {"json control character", InspectorFormat::json,
         QStringLiteral("{\"enrollmentActions\": [{\"label\": \"a\\u0001b\"}]}"),
         QStringLiteral("“enrollmentActions[0].label” holds the control character U+0001, which a property "
                        "list cannot carry.")},
        {"xml control character", InspectorFormat::xml,
         plist(QStringLiteral("<dict>\n\t<key>title</key>\n\t<string>a&#1;b</string>\n</dict>")),
         QStringLiteral("XML syntax error near line 6: "), true},
    };
    // Taken once for all cases, so a change let through by one case also shows up in the later
    // ones.
    const ConfigDict before = model.setupManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The format goes first, because switching it drops the draft.
        InspectorFormatSetting::shared().set(c.format);
        // A successful apply clears the selection, so finding 1 still there shows that the failed
        // one stopped before that step.
        editor.setSelectedAction(1);
        type(c.draft);
        inspector->apply();
        // Ends the test here on a missing error, since the lines below dereference it.
        ASSERT_TRUE(inspector->parseError());
        if (c.prefix) {
            EXPECT_TRUE(inspector->parseError()->startsWith(
                c.message.left(c.message.indexOf(QStringLiteral(" (line")))))
                << inspector->parseError()->toStdString();
        } else if (!c.message.isEmpty()) {
            EXPECT_EQ(*inspector->parseError(), c.message);
        }
        EXPECT_FALSE(inspector->parseError()->isEmpty());
        EXPECT_EQ(child<QLabel>(QStringLiteral("inspector.error"))->text(), *inspector->parseError());
        EXPECT_TRUE(shows(QStringLiteral("inspector.error")));
        EXPECT_EQ(pill(), QStringLiteral("Error"));
        EXPECT_EQ(text()->toPlainText(), c.draft);
        EXPECT_EQ(model.setupManager(), before);
        EXPECT_EQ(editor.selectedAction(), 1);
    }

    // Correcting the text takes the banner away.
    text()->moveCursor(QTextCursor::End);
    // One more character does not make the text valid. Any edit withdraws the error, which
    // described the text as it was at the last apply.
    QTest::keyClick(text(), Qt::Key_Space);
    EXPECT_FALSE(inspector->parseError());
    EXPECT_FALSE(shows(QStringLiteral("inspector.error")));
    EXPECT_EQ(pill(), QStringLiteral("Edited"));
}

TEST_F(InspectorTest, ApplyReplacesTheDomainAddsTheListKeyAndClearsTheSelection) {
    // Both selections are set first, so that finding them empty afterwards shows that Apply
    // cleared them.
    editor.setSelectedAction(0);
    editor.setSelectedStep(2);
    // The draft leaves out enrollmentActions on purpose: applying it must put an empty array in
    // the model, and the regenerated text must then show that array.
    type(plist(QStringLiteral("<dict>\n\t<key>title</key>\n\t<string>New</string>\n</dict>")));
    click(QStringLiteral("inspector.button.Apply"));

    EXPECT_FALSE(inspector->parseError());
    EXPECT_FALSE(inspector->draft());
    EXPECT_EQ(model.setupManager().value(QStringLiteral("title")), ConfigValue("New"));
    EXPECT_EQ(model.setupManager().value(QStringLiteral("enrollmentActions")), ConfigValue(ConfigArray{}));
    EXPECT_FALSE(editor.selectedAction());
    EXPECT_FALSE(editor.selectedStep());
    EXPECT_EQ(text()->toPlainText(), exported(Domain::setupManager));
    EXPECT_EQ(pill(), QStringLiteral("In sync"));

    // Welcome has no list to check.
    InspectorFormatSetting::shared().set(InspectorFormat::json);
    model.setActiveTab(ProductTab::setupChecklist);
    editor.setXmlDomain(Domain::welcome);
    // The whole dictionary is replaced: the old title goes, and zeta arrives as the number 1 and
    // not as text.
    type(QStringLiteral("{\"title\": \"Hi\", \"zeta\": 1}"));
    inspector->apply();
    EXPECT_FALSE(inspector->parseError());
    EXPECT_EQ(model.welcome(), (ConfigDict{{QStringLiteral("title"), ConfigValue("Hi")},
                                           {QStringLiteral("zeta"), ConfigValue(1)}}));
}

TEST_F(InspectorTest, ChangesFromElsewhereRegenerateButKeepADraft) {
    // There is no draft yet, so the editor follows the model at once.
    model.setSetupManager(ConfigDict{{QStringLiteral("title"), ConfigValue("Other")}});
    EXPECT_EQ(text()->toPlainText(), exported(Domain::setupManager));

    type(QStringLiteral("mine"));
    model.setSetupManager(ConfigDict{{QStringLiteral("title"), ConfigValue("Third")}});
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("mine"));
    EXPECT_EQ(pill(), QStringLiteral("Edited"));

    // A draft that happens to equal the new text counts as in sync.
    type(exported(Domain::setupManager));
    // The draft matched the text for "Third", yet it is still a draft. When the model moves on to
    // "Fourth" the editor keeps the older text, which now differs.
    model.setSetupManager(ConfigDict{{QStringLiteral("title"), ConfigValue("Fourth")}});
    EXPECT_EQ(pill(), QStringLiteral("Edited"));
    click(QStringLiteral("inspector.button.Revert"));
    EXPECT_FALSE(inspector->draft());
    EXPECT_EQ(text()->toPlainText(), exported(Domain::setupManager));
}

TEST_F(InspectorTest, CopyPutsTheShownTextAndConfirmsUntilTheLastCopyExpires) {
    // Not valid XML, which shows that copying takes the editor's text as it stands and neither
    // parses nor applies it.
    type(QStringLiteral("not applied <"));
    click(QStringLiteral("inspector.button.Copy XML"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("not applied <"));
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Copied ✓")));

    // The first copy renamed the button, so the second click has to use the new name.
    click(QStringLiteral("inspector.button.Copied ✓"));
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(delays, (QList<int>{1400, 1400}));
    // With copies at 0 and 1000 ms the resets fall due at 1400 and 2400 ms. If the first reset
    // counted, the confirmation of the second copy would vanish after 400 ms.
    pending[0](); // the first copy's reset was superseded
    EXPECT_TRUE(inspector->copied());
    pending[1]();
    EXPECT_FALSE(inspector->copied());
    EXPECT_TRUE(shows(QStringLiteral("inspector.button.Copy XML")));
}

TEST_F(InspectorTest, FindOpensTheFindBarOfTheLargestEditorOfTheActiveWindow) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* small = new QPlainTextEdit(&window);
    // Kept far lower than the inspector's editor, so there is no doubt which of the two is the
    // largest.
    small->setFixedHeight(40);
    column->addWidget(small);
    // The layout hands the panel to the window, which deletes it, so the fixture must give up
    // ownership. From here on text(), child() and click() have no panel to search, and the test
    // looks things up through the window.
    column->addWidget(inspector.release());
    window.resize(500, 700);
    window.show();
    // The find bar is opened in the active window, so the test must wait until this window really
    // is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* editorView = window.findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"));
    editorView->setPlainText(QStringLiteral("alpha\nbeta\nalpha"));
    window.findChild<QAbstractButton*>(QStringLiteral("inspector.find"))->click();
    XMLFindBar* bar = editorView->findChild<XMLFindBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(small->findChild<XMLFindBar*>());

    QTest::keyClicks(bar->field(), QStringLiteral("alpha"));
    // The search runs while typing, so the first match is selected before Return is pressed.
    EXPECT_EQ(editorView->textCursor().selectedText(), QStringLiteral("alpha"));
    EXPECT_EQ(editorView->textCursor().blockNumber(), 0);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // The matches are in blocks 0 and 2, with beta in block 1 between them, so Return has moved to
    // the second match.
    EXPECT_EQ(editorView->textCursor().blockNumber(), 2);
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(InspectorTest, TheFindBarSitsAboveTheFirstLineAndLightsTheFindButtonWhileUp) {
    auto* panel = inspector.get();
    panel->show();
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    auto* find = child<InspectorFindButton>(QStringLiteral("inspector.find"));
    // Measured in the editor's coordinates and not the viewport's: the bar pushes the viewport
    // down, and a position relative to the viewport would not show that.
    const auto firstLineTop = [this] {
        // The top of the first line, in the editor's own coordinates.
        return text()
            ->viewport()
            ->mapTo(text(), text()->cursorRect(QTextCursor(text()->document())).topLeft())
            .y();
    };
    const int before = firstLineTop();
    EXPECT_FALSE(find->isActive());

    find->click();
    XMLFindBar* bar = text()->findChild<XMLFindBar*>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    // Lets pending layout work finish before positions are read.
    QApplication::processEvents();
    // QRect::bottom() is the last row inside the rectangle: a bar at 0 with height 30 has bottom
    // 29, so the first free row is 30.
    EXPECT_GE(text()->viewport()->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_GE(firstLineTop(), bar->geometry().bottom() + 1);
    EXPECT_TRUE(find->isActive());

    QTest::keyClick(bar->field(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(firstLineTop(), before); // the room goes with the bar
    EXPECT_FALSE(find->isActive());
}

// The find bar is made only when first asked for; made by Edit > Find rather than the
// find button, it lights the button all the same.
TEST_F(InspectorTest, TheFindBarIsMadeWhenAskedForAndLightsTheButtonByEitherRoute) {
    auto* panel = inspector.get();
    panel->show();
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_EQ(text()->findChild<XMLFindBar*>(), nullptr);
    auto* find = child<InspectorFindButton>(QStringLiteral("inspector.find"));

    // Takes no editor as argument, so it has to find one by itself; that is why the panel was made
    // the active window above.
    XMLFindBar::showLegacyFindBar();
    XMLFindBar* bar = text()->findChild<XMLFindBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(find->isActive());
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(find->isActive());
    // The same bar is expected back: the pointer taken before closing it must be visible again, so
    // closing hides the bar and does not delete it.
    find->click();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(find->isActive());
}

TEST_F(InspectorTest, ThePanelsScrollBarsAndFindFieldAreDarkInTheLightAppearance) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette original = QApplication::palette();
    QApplication::setPalette(AppPalette::forAppearance(false));
    // A new panel is built after the palette change, so its colours are chosen under the light
    // appearance; the fixture's own panel was made before it.
    auto panel = std::make_unique<XMLInspector>(model, editor);
    auto* editorView = panel->findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"));
    XMLFindBar* bar = XMLFindBar::of(editorView);
    // Lightness runs from 0 to 255, so below 128 means the darker half. Each role is checked
    // because a style may paint parts of a scroll bar from any of them.
    for (QWidget* w :
         {static_cast<QWidget*>(editorView->verticalScrollBar()),
          static_cast<QWidget*>(editorView->horizontalScrollBar()), static_cast<QWidget*>(bar->field())})
        for (QPalette::ColorRole role :
             {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Mid, QPalette::Base})
            EXPECT_LT(w->palette().color(role).lightness(), 128)
                << w->metaObject()->className() << " role " << int(role);
    // The field stands out from the panel it sits on, and its placeholder reads.
    const QPalette field = bar->field()->palette();
    EXPECT_GT(contrast(field.color(QPalette::Base), Tokens::xmlPanel()), 1.25);
    EXPECT_GT(contrast(field.color(QPalette::PlaceholderText), field.color(QPalette::Base)), 1.8);
    QApplication::setPalette(original);
}

TEST_F(InspectorTest, NarrowPanelPutsTheButtonsOnASecondRow) {
    // A draft brings up Apply and Revert, which makes the row of buttons as wide as it gets here.
    type(QStringLiteral("edited"));
    inspector->resize(520, 600);
    inspector->show();
    // The header is reached as the grandparent of the status pill, so a container added or removed
    // between them changes which widget is measured.
    QWidget* header = child(QStringLiteral("inspector.status"))->parentWidget()->parentWidget();
    EXPECT_EQ(header->height(), 44);
    inspector->resize(220, 600);
    QApplication::processEvents();
    auto* apply = child(QStringLiteral("inspector.button.Apply"));
    // Both positions are mapped to the panel, since widgets with different parents cannot be
    // compared by their own coordinates.
    EXPECT_GT(apply->mapTo(inspector.get(), QPoint()).y(),
              child(QStringLiteral("inspector.status"))->mapTo(inspector.get(), QPoint()).y());
    // Widening again must bring back the single row, so the second row is not kept once it has
    // been needed.
    inspector->resize(520, 600);
    QApplication::processEvents();
    EXPECT_EQ(header->height(), 44);
}

TEST_F(InspectorTest, ANewTextLeavesTheEditorAsSettingItWholeWould) {
    // Only the changed stretch is replaced; nothing of that may show: same text,
    // same blocks, no undo history, cursor at the start, even where the document
    // keeps a character apart from its plain text (no-break space, separators).
    const ConfigDict large = largeConfiguration(300);
    // Builds a changed copy from the model's current configuration and leaves the model alone.
    // Since each result is then set on the model, the edits add up from one step to the next.
    const auto relabelled = [&](int action, const QString& label) {
        ConfigArray list = model.setupManager().value(QStringLiteral("enrollmentActions"))->array();
        ConfigDict edited = list.at(action).dict();
        edited.insert(QStringLiteral("label"), label);
        list[action] = ConfigValue(edited);
        ConfigDict config = model.setupManager();
        config.insert(QStringLiteral("enrollmentActions"), ConfigValue(list));
        return config;
    };
    QPlainTextEdit reference;
    const auto expectAsIfSetWhole = [&] {
        reference.setPlainText(inspector->generated());
        // The raw text keeps no-break spaces and separators as stored, while toPlainText turns
        // them into plain spaces and line breaks. Comparing the plain text alone would miss a
        // wrong character of that kind.
        EXPECT_EQ(text()->document()->toRawText(), reference.document()->toRawText());
        EXPECT_EQ(text()->toPlainText(), reference.toPlainText());
        EXPECT_EQ(text()->document()->blockCount(), reference.document()->blockCount());
        EXPECT_FALSE(text()->document()->isUndoAvailable());
        EXPECT_EQ(text()->textCursor().position(), 0);
        EXPECT_FALSE(text()->textCursor().hasSelection());
        EXPECT_EQ(pill(), QStringLiteral("In sync"));
    };
    for (InspectorFormat format : allInspectorFormats()) {
        SCOPED_TRACE(rawValue(format).toStdString());
        InspectorFormatSetting::shared().set(format);
        model.setSetupManager(large);
        expectAsIfSetWhole();
        // The indexes reach the first, a middle and the last of the 300 actions. Odd characters
        // are put in and then taken out again, so replacing is tried in both directions. The
        // rocket takes two UTF-16 units and the accented e is two characters, so a changed stretch
        // can begin or end beside half of a pair.
        const QList<std::pair<int, QString>> edits{{0, QStringLiteral("first")},
                                                   {150, QStringLiteral("mid\u00a0dle")},
                                                   {150, QStringLiteral("middle")},
                                                   {299, QStringLiteral("last\u2028line")},
                                                   {299, QStringLiteral("last")},
                                                   {10, QStringLiteral("two\nlines\u2029three")},
                                                   {10, QString()},
                                                   {42, QStringLiteral("\U0001F680 e\u0301")}};
        for (const auto& [action, label] : edits) {
            SCOPED_TRACE(label.toStdString());
            text()->setTextCursor(QTextCursor(text()->document()));
            // Leaves the cursor at the end, so that finding it at 0 afterwards shows it was moved.
            text()->moveCursor(QTextCursor::End);
            model.setSetupManager(relabelled(action, label));
            expectAsIfSetWhole();
        }
        // Typing, then a change from elsewhere, then Revert: the draft stays, then goes.
        text()->moveCursor(QTextCursor::End);
        // The no-break space reads as a plain space in toPlainText, and the draft must agree with
        // that form.
        text()->textCursor().insertText(QStringLiteral("\u00a0x"));
        EXPECT_EQ(pill(), QStringLiteral("Edited"));
        EXPECT_EQ(*inspector->draft(), text()->toPlainText());
        model.setSetupManager(relabelled(7, QStringLiteral("while typing")));
        EXPECT_EQ(*inspector->draft(), text()->toPlainText());
        inspector->revert();
        expectAsIfSetWhole();
    }
}

} // namespace

TEST_F(InspectorTest, ALargeTextIsLaidInAfterItsStartAndIsWholeBeforeTheUserActsOnIt) {
    // Plain text, so the editor may take it piece by piece.
    ConfigArray actions;
    // Enough actions that the editor holds just the start of the text right after the model
    // changes, which is asserted before each action below.
    for (int i = 0; i < 3000; ++i)
        actions.append(
            ConfigValue(ConfigDict{{QStringLiteral("label"), ConfigValue(QStringLiteral("Action %1").arg(i))},
                                   {QStringLiteral("policy"), ConfigValue(QStringLiteral("p%1").arg(i))}}));
    const ConfigDict large{{QStringLiteral("enrollmentActions"), ConfigValue(actions)}};
    const auto settle = [&] {
        // Repeats until a pass adds no characters. Starting from -1 forces at least one pass, as a
        // document's character count is not negative. The work collected from Scheduler is not run
        // here, so the rest must arrive through the event loop.
        for (int held = -1; held != text()->document()->characterCount();) {
            held = text()->document()->characterCount();
            QApplication::processEvents();
        }
    };
    const auto expectWhole = [&](const QString& whole) {
        QPlainTextEdit reference;
        reference.setPlainText(whole);
        EXPECT_EQ(text()->toPlainText(), whole);
        EXPECT_EQ(text()->document()->blockCount(), reference.document()->blockCount());
    };
    // The rest of the text must be in place before the key is handled, and outside the undo
    // history. One undo then takes back the x alone and leaves the whole generated text.
    const auto typeAndUndo = [&] {
        QTest::keyClick(text(), Qt::Key_X);
        const QString typed = text()->toPlainText();
        EXPECT_EQ(*inspector->draft(), typed);
        EXPECT_EQ(pill(), QStringLiteral("Edited"));
        settle(); // nothing left to lay in may touch the undo history
        ASSERT_TRUE(text()->document()->isUndoAvailable());
        text()->undo();
        expectWhole(inspector->generated());
        EXPECT_EQ(pill(), QStringLiteral("In sync"));
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } actsOnTheText[] = {
        {"typing", typeAndUndo},
        {"a click", [&] { QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"the focus, for the menu's text commands",
         [&] {
             // Sent straight to the editor, so the test does not depend on the window system
             // giving it the focus.
             QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(text(), &focus);
         }},
        {"find", [&] { inspector->find(); }},
    };
    for (InspectorFormat format : allInspectorFormats()) {
        InspectorFormatSetting::shared().set(format);
        for (const auto& c : actsOnTheText) {
            SCOPED_TRACE(std::string(c.name) + " in " + rawValue(format).toStdString());
            // Typing may leave a draft behind, and a draft would keep the editor from following
            // the model changes below.
            inspector->revert();
            // Emptying the model first means the large text really has to be laid in anew;
            // otherwise the editor might still hold it from the round before.
            model.setSetupManager(ConfigDict{});
            model.setSetupManager(large);
            const QString whole = inspector->generated();
            // Proves that the text is still incomplete, without which the actions below would have
            // nothing to complete.
            ASSERT_LT(text()->toPlainText().size(), whole.size());
            EXPECT_TRUE(whole.startsWith(text()->toPlainText()));
            EXPECT_EQ(text()->textCursor().position(), 0);
            c.act();
            // Checked before any event is processed, so the action itself must have completed the
            // text. Typing makes its own checks, as its text differs until the undo.
            if (std::string(c.name) != "typing")
                expectWhole(whole);
            // A piece still queued when the action completed the text must not be added a second
            // time.
            settle();
            expectWhole(inspector->generated());
        }
        // Left alone, the rest follows on its own: as if set whole, undo history and cursor included.
        inspector->revert();
        model.setSetupManager(ConfigDict{});
        model.setSetupManager(large);
        settle();
        expectWhole(inspector->generated());
        EXPECT_FALSE(text()->document()->isUndoAvailable());
        EXPECT_EQ(text()->textCursor().position(), 0);
        EXPECT_EQ(pill(), QStringLiteral("In sync"));
    }
}

// An edit while a large text is still being laid in changes only what the document
// holds of it: the part laid in stays, and the rest follows as if the new text had been
// set whole.
TEST_F(InspectorTest, AnEditWhileTheTextIsLaidInKeepsWhatIsLaidIn) {
    ConfigArray actions;
    for (int i = 0; i < 3000; ++i)
        actions.append(
            ConfigValue(ConfigDict{{QStringLiteral("label"), ConfigValue(QStringLiteral("Action %1").arg(i))},
                                   {QStringLiteral("policy"), ConfigValue(QStringLiteral("p%1").arg(i))}}));
    // Unlike the helper of the same name above, this one stores its result back in actions, so the
    // second edit keeps the new label of the first.
    const auto relabelled = [&](int action, const QString& label) {
        ConfigArray list = actions;
        ConfigDict edited = list.at(action).dict();
        edited.insert(QStringLiteral("label"), label);
        list[action] = ConfigValue(edited);
        actions = list;
        return ConfigDict{{QStringLiteral("enrollmentActions"), ConfigValue(list)}};
    };
    model.setSetupManager(ConfigDict{{QStringLiteral("enrollmentActions"), ConfigValue(actions)}});
    // A few passes lay in some of the text but not all of it; the assertion below stops the test
    // if that no longer holds.
    for (int piece = 0; piece < 3; ++piece)
        QApplication::processEvents();
    const qsizetype laidIn = text()->document()->characterCount();
    ASSERT_LT(laidIn, inspector->generated().size()) << "the text must still be laid in";
    // The signal carries the position, the characters removed and the characters added, so
    // arguments 1 and 2 together give the size of a change.
    QSignalSpy changes(text()->document(), &QTextDocument::contentsChange);
    // Within what is laid in, then beyond it.
    for (const int action : {3, 2900}) {
        SCOPED_TRACE(action);
        changes.clear();
        model.setSetupManager(relabelled(action, QStringLiteral("Renamed %1").arg(action)));
        const QString whole = inspector->generated();
        EXPECT_TRUE(whole.startsWith(text()->toPlainText()));
        // "Renamed 3" is one character longer than "Action 3", so an edit in place cannot shrink
        // the document. Starting over from the first piece could.
        EXPECT_GE(text()->document()->characterCount(), laidIn);
        // Swapping "Action 3" for "Renamed 3" removes at most 8 characters and adds at most 9, 17
        // in all, far below 200. An edit beyond the part laid in may leave no change to look at.
        for (const QList<QVariant>& change : changes)
            EXPECT_LT(change.at(1).toInt() + change.at(2).toInt(), 200) << "only the label is replaced";
        EXPECT_EQ(text()->textCursor().position(), 0);
    }
    // Only now is the rest allowed to arrive, and the result must equal the latest text, with both
    // new labels in it.
    for (int held = -1; held != text()->document()->characterCount();) {
        held = text()->document()->characterCount();
        QApplication::processEvents();
    }
    QPlainTextEdit reference;
    reference.setPlainText(inspector->generated());
    EXPECT_EQ(text()->document()->toRawText(), reference.document()->toRawText());
    EXPECT_FALSE(text()->document()->isUndoAvailable());
}
