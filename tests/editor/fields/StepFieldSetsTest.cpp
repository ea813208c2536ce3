/*
 * Drives the hand-made step editor, and the Dock choices editor on its own, by clicking and typing
 * in their widgets, and compares the result with the stored value. The step tests place one step
 * among other elements of the raw array, so that an edit is checked both for what it changes and
 * for what it leaves alone. Changes may rebuild widgets through queued events, so the helpers call
 * flush() before the next lookup, and a widget pointer should be fetched again after such a
 * change. Both fixtures destroy their editor first in TearDown and then run what it left in the
 * queue.
 */
#include "FieldFixture.h"
#include "support/EditorPickers.h"

#include "editor/fields/BundleSearchPills.h"
#include "editor/fields/DockChoicesEditor.h"
#include "editor/fields/IndexBadge.h"
#include "editor/fields/QuickAddPill.h"
#include "editor/fields/ScriptHookField.h"
#include "editor/fields/StepEditor.h"
#include "editor/fields/StringOrArrayEditor.h"

#include "catalog_io/StepLibrary.h"
#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// processEvents alone does not carry out deleteLater when no event loop is running, so the
// deferred deletions are sent explicitly. Until then findChild could still return a widget that is
// already replaced. The rounds are repeated because handling one event may post another.
void flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One step among other elements of the raw "steps" array, edited by a step
// editor; every check reads the whole array back.
class StepFieldSetsTest : public FieldFixture {
protected:
    // The editor goes while the model it works on still exists, and its deferred deletions run
    // before the next test starts.
    void TearDown() override {
        editor.reset();
        flush();
    }
    // Replaces the whole checklist and the editor. Widgets fetched from the previous editor are
    // deleted with it, so a test that calls open() twice must look them up again.
    StepEditor* open(const ConfigDict& step) {
        model.setSetupChecklist(ConfigDict{
            {"steps",
             ConfigValue(ConfigArray{ConfigValue(ConfigDict{{"kind", "message"}, {"identifier", "m"}}),
                                     ConfigValue("not a step"), ConfigValue(step)})}});
        // The editor's index counts steps, not raw elements: the string in the middle is no step,
        // so step 1 is the raw element 2 that edited() reads.
        editor = std::make_unique<StepEditor>(model, 1, pickers(), nullptr);
        flush();
        return editor.get();
    }
    ConfigDict edited() const { return model.setupChecklist().value("steps")->array().at(2).dict(); }
    // The elements around the edited step stay as they were.
    void expectOthersKept() const {
        // Both neighbours are compared, the message step and the string that is no step: an edit
        // that rewrote the array from its steps alone would lose the string.
        const ConfigArray& raw = model.setupChecklist().value("steps")->array();
        ASSERT_EQ(raw.size(), 3);
        EXPECT_EQ(raw.at(0), ConfigValue(ConfigDict{{"kind", "message"}, {"identifier", "m"}}));
        EXPECT_EQ(raw.at(1), ConfigValue("not a step"));
    }
    template <typename T = QWidget> T* get(const QString& name) { return find<T>(editor.get(), name); }
    // Searches inside a given widget, since one step can show several lists with pills of their
    // own. The result is null if there is no such pill.
    QuickAddPill* pill(QWidget* within, const QString& title) {
        return within->findChild<QuickAddPill*>(QStringLiteral("quickAdd.") + title);
    }
    // Picks the curated app with `bundleID` in the search titled `title`.
    void pickApp(const QString& title, const QString& query, const QString& bundleID) {
        QLineEdit* search = get<QLineEdit>(QStringLiteral("bundleSearch.") + title);
        // A failed ASSERT leaves only this helper. The calling test goes on and then fails at its
        // own check of the stored value.
        ASSERT_NE(search, nullptr);
        search->setText(query);
        auto* pills = search->parentWidget();
        // Pills are matched by their tooltip, which holds the bundle id, and only those the query
        // leaves visible count. The loop ends right after the click, since the click may change
        // the very pills it goes through.
        for (QuickAddPill* p : pills->findChildren<QuickAddPill*>())
            if (p->isVisibleTo(pills) && p->toolTip() == bundleID) {
                p->click();
                return;
            }
        ADD_FAILURE() << "no pill for " << bundleID.toStdString();
    }

    std::unique_ptr<StepEditor> editor;
};

TEST_F(StepFieldSetsTest, EachKindShowsItsOwnFields) {
    struct Case {
        QString kind;
        QStringList present;
    };
    const QList<Case> cases{
        {"agreement",
         {"step.document", "step.chooseDocument", "localized.Checkbox label", "field.Receipt folder",
          "toggle.Show \"Save a Copy…\"", "toggle.Show language picker (when localized)"}},
        {"open",
         {"field.Item to open", "bundleSearch.Pick an app by bundle id", "localized.Button label",
          "toggle.Open automatically when the step shows", "toggle.Open hidden / in background"}},
        {"defaultApp",
         {"list.Apps the user can choose (bundle ids).0", "bundleSearch.Add from common apps",
          "list.URL schemes.0", "list.Uniform type identifiers.0", "toggle.User may keep the current app"}},
        {"screensharing",
         {"list.Apps that need Screen Recording (bundle ids).0", "bundleSearch.Add from common apps",
          "toggle.Open the privacy pane automatically"}},
        {"dock",
         {"dockChoices", "toggle.User may keep current Dock (same as adding keep)", "add.+ Add choice"}},
        {"wallpaper", {"field.Folder of images", "toggle.User may keep the current wallpaper"}},
    };
    for (const Case& c : cases) {
        ConfigDict step = StepLibrary::newStep(*stepKindFromRaw(c.kind));
        // The list widgets are looked up by their first row, such as "list.URL schemes.0", so each
        // list needs at least one stored value. Kinds that do not use these keys simply carry them
        // along.
        for (const char* list : {"bundle-id", "urlScheme", "uniformTypeIdentifier"})
            step.set(list, ConfigValue("x"));
        open(step);
        auto* fields = editor->findChild<QWidget*>("step.kindFields");
        ASSERT_NE(fields, nullptr) << c.kind.toStdString();
        for (const QString& name : c.present)
            EXPECT_NE(fields->findChild<QWidget*>(name), nullptr)
                << c.kind.toStdString() << ": " << name.toStdString();
        // No generated form stands in for the hand-made set.
        EXPECT_EQ(fields->findChild<QWidget*>(QStringLiteral("specField.mayKeepCurrent")), nullptr);
    }
    // A known kind without fields of its own and an unknown kind are treated alike: the container
    // is not made at all, rather than left empty.
    for (const ConfigDict& step : {ConfigDict{{"kind", "message"}}, ConfigDict{{"kind", "bogus"}}}) {
        open(step);
        EXPECT_EQ(editor->findChild<QWidget*>("step.kindFields"), nullptr);
    }
}

TEST_F(StepFieldSetsTest, AgreementTogglesDefaultOnAndTheChosenDocumentReplacesLanguages) {
    open(ConfigDict{{"kind", "agreement"},
                    {"document", ConfigValue(ConfigDict{{"en", "/EULA-en.pdf"}, {"de", "/EULA-de.pdf"}})}});
    auto* copy = get<QCheckBox>("toggle.Show \"Save a Copy…\"");
    auto* languages = get<QCheckBox>("toggle.Show language picker (when localized)");
    // Neither key is stored, so both toggles show their default, which is on.
    EXPECT_TRUE(copy->isChecked());
    EXPECT_TRUE(languages->isChecked());
    copy->click();
    EXPECT_EQ(edited().value("saveACopy"), ConfigValue(false));
    copy->click();
    EXPECT_EQ(edited().value("saveACopy"), ConfigValue(true)); // the key stays
    auto* document = get<QLineEdit>("step.document");
    // For a localized document the line shows the "en" entry, not the first language by name.
    EXPECT_EQ(document->text(), "/EULA-en.pdf");
    EXPECT_TRUE(static_cast<FieldChrome*>(document)->isMono());

    // The picker context's panels ask for the document.
    ScriptedPanels& panels = testPickers().panels;
    // With no answer prepared the panel counts as cancelled, and the dictionary of languages must
    // survive that.
    panels.openAnswers.clear(); // cancelled
    get<QAbstractButton>("step.chooseDocument")->click();
    EXPECT_TRUE(edited().value("document")->isDict());
    // The chosen path takes the place of the whole dictionary, both languages included, since one
    // file now serves them all.
    panels.openAnswers = {QStringList{QStringLiteral("/Library/Legal/My Terms.rtf")}};
    get<QAbstractButton>("step.chooseDocument")->click();
    EXPECT_EQ(edited(),
              (ConfigDict{
                  {"kind", "agreement"}, {"document", "/Library/Legal/My Terms.rtf"}, {"saveACopy", true}}));
    EXPECT_EQ(document->text(), "/Library/Legal/My Terms.rtf");
    // Clearing removes the key, and the receipt typed next is added at the end, hence the order of
    // the keys below.
    clear(document);
    EXPECT_EQ(edited().find("document"), nullptr);
    type(get<QLineEdit>("field.Receipt folder"), "/Users/Shared/r/");
    EXPECT_EQ(edited().keys(), (QStringList{"kind", "saveACopy", "receipt"}));
    expectOthersKept();
}

TEST_F(StepFieldSetsTest, OpenAndScriptSteps) {
    open(ConfigDict{{"kind", "open"}, {"item", "/Applications/Old.app"}});
    EXPECT_FALSE(get<QCheckBox>("toggle.Open automatically when the step shows")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("toggle.Open hidden / in background")->isChecked());
    // An open step has one item, so the picked app replaces the old path instead of being added to
    // it.
    pickApp("Pick an app by bundle id", "Chrome", "com.google.Chrome");
    EXPECT_EQ(edited(), (ConfigDict{{"kind", "open"}, {"item", "com.google.Chrome"}}));
    EXPECT_EQ(editor->findChild<ScriptHookField*>(), nullptr);
    expectOthersKept();

    open(ConfigDict{{"kind", "script"}, {"item", "/A.app"}});
    auto* fields = get("step.kindFields");
    QStringList order;
    // Only direct children are collected. Qt returns them in the order they were added to the
    // parent, so the list also checks the order of the hooks and that the warning comes before
    // them.
    for (QWidget* w : fields->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == "step.scriptWarning" || w->objectName().startsWith("scriptHook."))
            order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"step.scriptWarning", "scriptHook.prepareScript",
                                  "scriptHook.activateScript", "scriptHook.buttonScript",
                                  "scriptHook.updateStatusScript", "scriptHook.willContinueScript"}));
    // The open fields come first, in the same set.
    EXPECT_NE(fields->findChild<QWidget*>("field.Item to open"), nullptr);
    auto* button = fields->findChild<ScriptHookField*>("scriptHook.buttonScript");
    // In file mode the line takes a path but the step stores a shell command: "/x.sh" becomes exec
    // "/x.sh", with quotes so that a path with spaces remains one word.
    button->setFileMode(true);
    type(button->findChild<QLineEdit*>("scriptHook.path.buttonScript"), "/x.sh");
    EXPECT_EQ(edited(),
              (ConfigDict{{"kind", "script"}, {"item", "/A.app"}, {"buttonScript", "exec \"/x.sh\""}}));
}

TEST_F(StepFieldSetsTest, AppListsAddPickedAppsAndPresets) {
    // The step starts with a single string. The app picked below turns it into an array with the
    // new id at the end.
    open(ConfigDict{{"kind", "defaultApp"}, {"bundle-id", "com.google.Chrome"}});
    auto* common = editor->findChild<BundleSearchPills*>();
    ASSERT_NE(common, nullptr);
    for (const BundleEntry& app : common->results())
        EXPECT_NE(app.bundleID, "com.google.Chrome"); // already listed
    pickApp("Add from common apps", "zoom", "us.zoom.xos");
    EXPECT_EQ(edited().value("bundle-id"), ConfigValue::strings({"com.google.Chrome", "us.zoom.xos"}));
    // The results are read again after the pick, to check that the list of exclusions is not fixed
    // when the pills are made.
    for (const BundleEntry& app : common->results())
        EXPECT_NE(app.bundleID, "us.zoom.xos"); // the exclusion follows the list

    // Walks up from a known pill to the editor that holds it, because the step has several lists
    // of this type. It ends with null if no parent matches.
    QWidget* schemes = get<QuickAddPill>("quickAdd.mailto");
    while (schemes && !qobject_cast<StringOrArrayEditor*>(schemes))
        schemes = schemes->parentWidget();
    ASSERT_NE(schemes, nullptr);
    EXPECT_EQ(static_cast<StringOrArrayEditor*>(schemes)->missingQuickAdds(),
              (QStringList{"http", "mailto", "webcal", "ftp", "ssh", "vnc"}));
    // The first preset over an absent value is stored as a plain string, and the second makes an
    // array. A used pill is hidden, not deleted, so it can still be looked up and asked.
    pill(schemes, "mailto")->click();
    EXPECT_EQ(edited().value("urlScheme"), ConfigValue("mailto"));
    EXPECT_TRUE(pill(schemes, "mailto")->isHidden());
    pill(schemes, "ssh")->click();
    EXPECT_EQ(edited().value("urlScheme"), ConfigValue::strings({"mailto", "ssh"}));

    QWidget* utis = editor->findChild<QWidget*>("quickAdd.Word .docx");
    ASSERT_NE(utis, nullptr);
    QStringList labels;
    // Reads the titles from the object names by cutting off the prefix, which checks which presets
    // there are and in what order.
    for (QuickAddPill* p : utis->parentWidget()->findChildren<QuickAddPill*>())
        labels << p->objectName().mid(QStringLiteral("quickAdd.").size());
    EXPECT_EQ(labels, (QStringList{"PDF", "Plain text", "HTML", "PNG image", "JPEG image", "Word .doc",
                                   "Word .docx", "CSV", "ZIP"}));
    // The pill shows a readable title, but the type identifier behind it is what gets stored.
    static_cast<QuickAddPill*>(utis)->click();
    EXPECT_EQ(edited().value("uniformTypeIdentifier"),
              ConfigValue("org.openxmlformats.wordprocessingml.document"));
    expectOthersKept();

    // A fresh screen-recording step stores openAutomatically; absent, the toggle is off.
    open(ConfigDict{{"kind", "screensharing"}});
    // The toggle shows off for an absent key, and picking an app must not write that key in
    // passing: the step ends up with its kind and the app alone.
    EXPECT_FALSE(get<QCheckBox>("toggle.Open the privacy pane automatically")->isChecked());
    pickApp("Add from common apps", "zoom", "us.zoom.xos");
    EXPECT_EQ(edited(), (ConfigDict{{"kind", "screensharing"}, {"bundle-id", "us.zoom.xos"}}));
}

// The Dock choices over a bare binding to one value.
class DockChoicesTest : public FieldFixture {
protected:
    // No start value means the key is absent, which is different from an empty array. The value is
    // stored before the view is made, so the rows are built from it.
    void make(const std::optional<ConfigValue>& start) {
        if (start)
            store(ConfigDict{{"dockAction", *start}});
        else
            store(ConfigDict{});
        view = std::make_unique<DockChoicesEditor>(config().value("dockAction"));
    }
    void TearDown() override {
        view.reset();
        flush();
    }
    std::optional<ConfigValue> value() const { return stored().value("dockAction"); }
    QComboBox* picker(int i) { return view->findChild<QComboBox*>("dockChoice." + QString::number(i)); }
    QWidget* row(int i) { return view->findChild<QWidget*>("dockChoice.row." + QString::number(i)); }
    // The same button names occur in each row, so the search is limited to one. The row must
    // exist, since its pointer is used unchecked.
    QAbstractButton* button(int row, const QString& symbol) {
        return this->row(row)->findChild<QAbstractButton*>("glyph." + symbol);
    }
    // setCurrentIndex does not send activated, which Qt keeps for a user's choice, so the signal
    // is sent by hand. After flush() the row may have been rebuilt, and the picker has to be
    // fetched again.
    void choose(int i, const QString& title) {
        QComboBox* p = picker(i);
        p->setCurrentIndex(p->findText(title));
        emit p->activated(p->currentIndex());
        flush();
    }
    void addChoice() {
        view->findChild<DashedAddButton*>("add.+ Add choice")->click();
        flush();
    }
    std::unique_ptr<DockChoicesEditor> view;
};

TEST_F(DockChoicesTest, AddPickRemoveKeepTheStoredForm) {
    make(std::nullopt);
    EXPECT_EQ(row(0), nullptr);
    addChoice();
    EXPECT_EQ(value(), ConfigValue::strings({"keep"})); // not a single string: there was none

    make(ConfigValue("add"));
    ASSERT_NE(picker(0), nullptr);
    EXPECT_EQ(picker(0)->currentText(), "add — append recommended items");
    // A single row is the first and the last at once, so it can move neither way.
    EXPECT_FALSE(button(0, "arrowtriangle.up.fill")->isEnabled());
    EXPECT_FALSE(button(0, "arrowtriangle.down.fill")->isEnabled());
    // Changing the only choice keeps the stored form: a string stays a string. Adding a second one
    // below is what makes it an array.
    choose(0, "replace — recommended items only");
    EXPECT_EQ(value(), ConfigValue("replace"));
    addChoice();
    EXPECT_EQ(value(), ConfigValue::strings({"replace", "keep"}));
    button(1, "xmark")->click();
    flush();
    EXPECT_EQ(value(), ConfigValue::strings({"replace"})); // once an array, always an array
    EXPECT_EQ(row(1), nullptr);
    // Removing the last choice removes the key and leaves no empty array.
    button(0, "xmark")->click();
    flush();
    EXPECT_EQ(value(), std::nullopt);

    // The earlier additions gave "keep", which was not yet listed. Here all three choices are in
    // use, so "add" is appended a second time: repeated choices are allowed.
    make(ConfigValue::strings({"keep", "add", "replace"}));
    addChoice();
    EXPECT_EQ(value(), ConfigValue::strings({"keep", "add", "replace", "add"}));

    // Other types: nothing shown, the first add replaces them; non-strings in an array are dropped.
    make(ConfigValue(true));
    EXPECT_EQ(row(0), nullptr);
    addChoice();
    EXPECT_EQ(value(), ConfigValue::strings({"keep"}));
    // The 3 gets no row, so the only row is "replace". The stored array keeps the number until the
    // first edit writes the shown choices back without it.
    make(ConfigValue(ConfigArray{ConfigValue(qint64(3)), ConfigValue("replace")}));
    EXPECT_EQ(row(1), nullptr);
    addChoice();
    EXPECT_EQ(value(), ConfigValue::strings({"replace", "keep"}));
}

TEST_F(DockChoicesTest, MovesAndUnknownTexts) {
    // Three rows give each case of the arrows: the first cannot go up, the last cannot go down.
    make(ConfigValue::strings({"keep", "shuffle", "replace"}));
    EXPECT_FALSE(button(0, "arrowtriangle.up.fill")->isEnabled());
    EXPECT_TRUE(button(0, "arrowtriangle.down.fill")->isEnabled());
    EXPECT_TRUE(button(2, "arrowtriangle.up.fill")->isEnabled());
    EXPECT_FALSE(button(2, "arrowtriangle.down.fill")->isEnabled());
    // A text of its own is the first option of its row and stays selected.
    QComboBox* own = picker(1);
    // Four options are the row's own text and the three known choices. The other rows do not offer
    // "shuffle", as the count of 3 for row 0 shows.
    ASSERT_EQ(own->count(), 4);
    EXPECT_EQ(own->itemText(0), "shuffle");
    EXPECT_EQ(own->currentText(), "shuffle");
    EXPECT_EQ(picker(0)->count(), 3);

    // The first choice is the preselected one, so its badge alone is highlighted. The row is
    // looked up on each call, since a move rebuilds the rows.
    auto highlighted = [this](int i) { return row(i)->findChild<IndexBadge*>()->isHighlighted(); };
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(highlighted(1));
    // A move swaps two neighbours: "shuffle" goes up past "keep". Row 1 is then "keep", and the
    // next move takes that one down past "replace".
    button(1, "arrowtriangle.up.fill")->click();
    flush();
    EXPECT_EQ(value(), ConfigValue::strings({"shuffle", "keep", "replace"}));
    EXPECT_EQ(picker(0)->currentText(), "shuffle"); // now the preselected one
    // Badges count from 1 while rows count from 0, and the number belongs to the position, not to
    // the choice that moved there.
    EXPECT_EQ(row(0)->findChild<IndexBadge*>()->number(), 1);
    button(1, "arrowtriangle.down.fill")->click();
    flush();
    EXPECT_EQ(value(), ConfigValue::strings({"shuffle", "replace", "keep"}));
    // Once a known choice replaces the unknown text, that text is no longer offered, and the row
    // is back to three options.
    choose(0, "add — append recommended items");
    EXPECT_EQ(value(), ConfigValue::strings({"add", "replace", "keep"}));
    EXPECT_EQ(picker(0)->count(), 3);
    EXPECT_EQ(picker(0)->findText("shuffle"), -1);
}

// Scrolling the editor with the wheel over a picker leaves the value alone.
TEST_F(StepFieldSetsTest, WheelOverPickersChangesNothing) {
    open(ConfigDict{{"kind", "dock"}, {"dockAction", "add"}, {"dockItems", "com.apple.mail"}});
    const ConfigDict before = edited();
    for (const QString& name : {QStringLiteral("step.kind"), QStringLiteral("picker.Window position"),
                                QStringLiteral("dockChoice.0")}) {
        auto* picker = get<QComboBox>(name);
        ASSERT_NE(picker, nullptr);
        const int shown = picker->currentIndex();
        // One notch of a wheel is 120 units, negative towards the user. A picker that took the
        // wheel would be back where it began after -120 and 120, so a second 120 follows to move
        // it past its start if there is an entry above.
        for (int delta : {-120, 120, 120}) {
            QWheelEvent wheel(QPointF(5, 5), picker->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers the event at once, so the index can be compared without flush().
            QApplication::sendEvent(picker, &wheel);
        }
        EXPECT_EQ(picker->currentIndex(), shown) << name.toStdString();
    }
    EXPECT_EQ(edited(), before);
}

} // namespace
