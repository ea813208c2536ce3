/*
 * Drives the Setup Manager sidebar through its real widgets and checks what comes of it in two
 * shared objects, the ProjectModel with the configuration and the EditorState with the open
 * section and the selected action. The fixture owns both along with the sidebar, so a test fills
 * the model, builds the sidebar, then clicks, types or emits bus commands and reads back the model
 * or the widgets. Widgets can go by deferred deletion, so tests run the event queue before they
 * look for what a change has left behind. The last test builds the user entry section alone, with
 * no sidebar around it.
 */
#include "support/CutPlaceholders.h"
#include "support/EditorPickers.h"
#include "support/ModelPrinters.h"

#include "editor/core/EditorState.h"
#include "editor/fields/ActionEditor.h"
#include "editor/sidebars/AccordionSection.h"
#include "editor/sidebars/ActionsSection.h"
#include "editor/sidebars/ItemList.h"
#include "editor/sidebars/ItemRow.h"
#include "editor/sidebars/SetupManagerSections.h"
#include "editor/sidebars/SetupManagerSidebar.h"
#include "editor/sidebars/UserEntryFieldRow.h"
#include "editor/sidebars/UserEntrySection.h"
#include "look/FieldChrome.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "look/ToggleSwitch.h"
#include "model/ActionKind.h"
#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Several passes, because handling one event can post another, such as a layout request or a
// further deleteLater(). processEvents() called outside a running event loop leaves deferred
// deletes in the queue, so they are sent explicitly.
void flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tests tell these actions apart by the label; the second key is the same in each of them.
ConfigDict labelled(const QString& label) {
    return {{"label", label}, {"recon", ""}};
}

// The order of the members matters: the sidebar is declared last and so destroyed first, while the
// model, editor state and catalogue it was given still exist.
class SetupManagerSidebarTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so deletions the test left in the queue happen while
    // the sidebar and its model are alive.
    void TearDown() override { flush(); }
    // The window check captures this and reads the flag at each call, so a test can turn the
    // window into a background one long after the sidebar was built.
    SidebarServices services() {
        SidebarServices s(pickers());
        s.pickers.catalogue = &catalogue;
        s.isFrontWindow = [this](const QWidget*) { return front; };
        return s;
    }
    // Has to run before find(), which goes through the sidebar pointer. The fixed size gives the
    // scrolling and width tests a known space to work in.
    SetupManagerSidebar* make() {
        sidebar = std::make_unique<SetupManagerSidebar>(model, editor, services());
        sidebar->resize(370, 900);
        return sidebar.get();
    }
    // A missing widget fails the test without stopping it, and the caller gets the null back.
    // Tests that expect a widget to be absent call findChild() directly, since a miss here counts
    // as a failure.
    template <typename T = QWidget> T* find(const QString& name) {
        T* w = sidebar->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void setActions(const QList<ConfigDict>& actions) { model.setItems(actions, Domain::setupManager); }
    // Reads the order from the model, not from the rows on screen. It dereferences the label, so
    // it suits only lists in which each action has one.
    QStringList labels() const {
        QStringList out;
        for (const ConfigDict& d : model.items(Domain::setupManager))
            out << d.value("label")->string();
        return out;
    }

    // The search tests lean on these names: two of them contain "goo", one contains "chrome" and
    // none contains "zz".
    InstallomatorCatalog catalogue{{"googlechromepkg", "googledrive", "firefoxpkg", "zoom"}};
    bool front = true;
    ProjectModel model;
    EditorState editor;
    std::unique_ptr<SetupManagerSidebar> sidebar;
};

TEST_F(SetupManagerSidebarTest, FiveSectionsOneOpenAtATime) {
    setActions({labelled("A"), labelled("B")});
    // Edits a copy of the current configuration, so the actions set just before stay in it. A new
    // dictionary with only the user entry key would hold no actions.
    model.setSetupManager([&] {
        ConfigDict d = model.setupManager();
        d.set("userEntry", ConfigValue(ConfigDict{{"email", ConfigDict()}, {"nickname", ConfigDict()}}));
        return d;
    }());
    make();
    const QStringList keys{"branding", "actions", "userEntry", "finish", "advanced"};
    for (const QString& key : keys)
        EXPECT_NE(sidebar->findChild<QAbstractButton*>("section." + key), nullptr) << key.toStdString();
    AccordionSection* actions = sidebar->sections()->section("actions");
    EXPECT_EQ(actions->title(), "Actions (2)");
    // Two keys are stored but the title says 1, because "nickname" is not counted as a user entry
    // field.
    EXPECT_EQ(sidebar->sections()->section("userEntry")->title(), "User Entry (1)");
    // Nothing has chosen a section yet, so this is the one that starts open. A closed section has
    // no content widget at all, which is why the content pointer tells the two states apart.
    EXPECT_TRUE(actions->isOpen());
    EXPECT_NE(actions->content(), nullptr);
    EXPECT_EQ(sidebar->sections()->section("branding")->content(), nullptr);

    find<QAbstractButton>("section.branding")->click();
    EXPECT_EQ(editor.openSetupManagerSection(), "branding");
    flush();
    EXPECT_EQ(actions->content(), nullptr);
    // A second click on the open section closes it and leaves an empty key in the editor state. A
    // key that names no section closes everything as well.
    find<QAbstractButton>("section.branding")->click();
    EXPECT_EQ(editor.openSetupManagerSection(), "");
    editor.setOpenSetupManagerSection("nothing");
    for (const QString& key : keys)
        EXPECT_FALSE(sidebar->sections()->section(key)->isOpen());
    editor.setOpenSetupManagerSection("actions"); // a jump from the preflight sheet
    EXPECT_TRUE(actions->isOpen());

    // The count in the title follows the model while the sidebar stands; nothing is rebuilt by the
    // test.
    setActions({labelled("A"), labelled("B"), labelled("C")});
    EXPECT_EQ(actions->title(), "Actions (3)");
}

// Walks through each section and then through the editor of each known action kind at the
// fixture's narrow width. The sidebar is shown and the events are run before each check, so the
// layout has settled when the texts are measured.
TEST_F(SetupManagerSidebarTest, NoPlaceholderIsCut) {
    QList<ConfigDict> actions;
    for (ActionKind kind : allActionKinds())
        if (kind != ActionKind::unknown)
            actions << blankAction(kind);
    setActions(actions);
    model.setSetupManager([&] {
        ConfigDict d = model.setupManager();
        // A field is switched on by the presence of its key, even with an empty dictionary, so
        // this section is checked with one field on.
        d.set("userEntry", ConfigValue(ConfigDict{{"department", ConfigDict()}}));
        return d;
    }());
    make();
    sidebar->show();
    for (const QString key : {"branding", "actions", "userEntry", "finish", "advanced"}) {
        editor.setOpenSetupManagerSection(key);
        flush();
        EXPECT_EQ(cutPlaceholders(sidebar.get()), QStringList()) << key.toStdString();
    }
    // Selecting an action puts its editor in place of the sections. The number printed on failure
    // is the position in the list built above, where the unknown kind was skipped.
    for (int i = 0; i < actions.size(); ++i) {
        editor.setSelectedAction(i);
        flush();
        EXPECT_EQ(cutPlaceholders(sidebar.get()), QStringList()) << "action " << i;
    }
}

// The help title goes into a nested dictionary, reached by the path "help.title", while the title
// and accent colour are top-level keys. Each section has to be opened before its fields can be
// found, since closed sections have no content.
TEST_F(SetupManagerSidebarTest, BrandingAndFinishFieldsWriteTheirKeys) {
    make();
    editor.setOpenSetupManagerSection("finish");
    auto* helpTitle = find<FieldChrome>("field.Help title");
    helpTitle->setFocus();
    QTest::keyClicks(helpTitle, "Help");
    EXPECT_EQ(model.setupManager().path("help.title"), ConfigValue("Help"));
    editor.setOpenSetupManagerSection("branding");
    flush();
    QTest::keyClicks(find<FieldChrome>("field.Title"), "Welcome");
    QTest::keyClicks(find<FieldChrome>("color.Accent color"), "#abc");
    EXPECT_EQ(model.setupManager().value("title"), ConfigValue("Welcome"));
    EXPECT_EQ(model.setupManager().value("accentColor"), ConfigValue("#abc"));
}

// A long list has rows only where the sidebar is scrolled to; a row picked
// there and left with "‹ All sections" is found where it was.
TEST_F(SetupManagerSidebarTest, LongListsHaveRowsWhereTheSidebarIsScrolled) {
    QList<ConfigDict> actions;
    // Far more rows than fit in the sidebar's height, so a list that made a widget for each action
    // would break the upper bound below.
    for (int i = 0; i < 400; ++i)
        actions.append(labelled("Action " + QString::number(i)));
    setActions(actions);
    make();
    sidebar->show();
    flush();
    const auto rows = [&] { return sidebar->findChildren<ItemRow*>().size(); };
    EXPECT_GT(rows(), 0);
    EXPECT_LT(rows(), 100);
    const ItemRow* first = find<ItemRow>("actions.row.0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sidebar->findChild<ItemRow*>("actions.row.300"), nullptr);

    QWidget* content = sidebar->sections()->widget();
    // The place of row 300 is worked out before that row exists: rows share one height and one
    // gap, so it lies 300 steps below row 0. With a height of 40 and a gap of 4, for example, that
    // would be 300 * 44 = 13200 pixels further down.
    const int rowTop = first->mapTo(content, QPoint(0, 0)).y() + 300 * (first->height() + ItemList::gap);
    sidebar->sections()->verticalScrollBar()->setValue(rowTop);
    flush();
    auto* row = find<ItemRow>("actions.row.300");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->mapTo(content, QPoint(0, 0)).y(), rowTop);
    EXPECT_EQ(row->data().title, "Action 300");
    // Jumping far down must not pile up widgets, so the same bound holds after the scroll.
    EXPECT_LT(rows(), 100);

    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 4));
    EXPECT_EQ(editor.selectedAction(), 300);
    find<QAbstractButton>("action.back")->click();
    flush();
    // Compares pointers: the very widget that was clicked has to come back, at the same place in
    // the content, so opening the editor must not rebuild the list or lose the scroll position.
    ASSERT_EQ(find<ItemRow>("actions.row.300"), row);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->mapTo(content, QPoint(0, 0)).y(), rowTop);
}

TEST_F(SetupManagerSidebarTest, SelectedActionShowsTheEditorAndBackReturns) {
    setActions({labelled("A"), labelled("B")});
    make();
    sidebar->show();
    flush();
    auto* row = find<ItemRow>("actions.row.1");
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 4));
    EXPECT_EQ(editor.selectedAction(), 1);
    ASSERT_NE(sidebar->actionEditor(), nullptr);
    EXPECT_EQ(sidebar->actionEditor()->index(), 1);
    // The sections are only hidden while the editor shows, so they can come back as they were.
    EXPECT_TRUE(sidebar->sections()->isHidden());
    find<QAbstractButton>("action.back")->click();
    // The selection is cleared at once, whereas the editor widget is checked after the queue has
    // run, when its deferred deletion is done.
    EXPECT_FALSE(editor.selectedAction().has_value());
    flush();
    EXPECT_EQ(sidebar->actionEditor(), nullptr);
    editor.setSelectedAction(5); // past the end: the sections stay
    EXPECT_EQ(sidebar->actionEditor(), nullptr);
    EXPECT_FALSE(sidebar->sections()->isHidden());
}

// A label with no spaces to wrap at is as wide as its text: the editor still
// keeps to the sidebar, and every control of its form stays in reach.
TEST_F(SetupManagerSidebarTest, ALongLabelKeepsTheEditorInsideTheSidebar) {
    // Four letters repeated 150 times make a 600-character word, far wider than the sidebar and
    // without a place to break.
    setActions({{{"label", QString("Long").repeated(150)}, {"wait", qint64(10)}}});
    make();
    sidebar->show();
    editor.setSelectedAction(0);
    flush();
    ASSERT_NE(sidebar->actionEditor(), nullptr);
    const QRect inside = sidebar->rect();
    const QString tile = QStringLiteral("Tile color (this action)");
    for (const QString& name : {QStringLiteral("action.title"), QStringLiteral("iconPick.Icon"),
                                QStringLiteral("localize.Label"), QStringLiteral("iconPreview.Icon"),
                                QStringLiteral("colorPicker.") + tile, QStringLiteral("colorMenu.") + tile}) {
        auto* w = find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << qPrintable(name);
        // Positions are relative to the parent widget, so they are mapped to the sidebar first.
        // isVisible() stays true for a control that is pushed past the edge, so only the rectangle
        // shows whether it can be reached; contains() wants all of it inside.
        const QRect at(w->mapTo(sidebar.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(at)) << qPrintable(name) << " at x " << at.x() << " to " << at.right();
    }
    // Content wider than the sidebar would put its right part out of reach even when the controls
    // named above happen to fit.
    auto* content = find("actionEditor.content");
    EXPECT_LE(content->width(), inside.width());
}

TEST_F(SetupManagerSidebarTest, MenuCommandsActOnTheFrontWindowsSelection) {
    setActions({labelled("A"), labelled("B"), labelled("C")});
    make();
    // The bus is shared by the whole process, so a command carries no target. The sidebar decides
    // by itself whether to act, from the front window check and its selection.
    NotificationBus& bus = NotificationBus::shared();
    emit bus.duplicateSelectedItem(); // nothing selected
    emit bus.moveSelectedItemUp();
    EXPECT_EQ(labels(), (QStringList{"A", "B", "C"}));

    editor.setSelectedAction(2);
    // The copy goes right after its original and becomes the selection, so index 2 gives way to 3.
    emit bus.duplicateSelectedItem();
    EXPECT_EQ(labels(), (QStringList{"A", "B", "C", "C"}));
    EXPECT_EQ(editor.selectedAction(), 3);
    emit bus.moveSelectedItemDown(); // the last one does not move
    EXPECT_EQ(editor.selectedAction(), 3);
    editor.setSelectedAction(0);
    emit bus.moveSelectedItemUp();
    EXPECT_EQ(labels(), (QStringList{"A", "B", "C", "C"}));
    // The selection stays with the action and not with the position: "A" moves from 0 to 1 and
    // remains selected.
    emit bus.moveSelectedItemDown();
    EXPECT_EQ(labels(), (QStringList{"B", "A", "C", "C"}));
    EXPECT_EQ(editor.selectedAction(), 1);

    front = false; // a background window leaves its project alone
    emit bus.duplicateSelectedItem();
    emit bus.moveSelectedItemDown();
    EXPECT_EQ(labels(), (QStringList{"B", "A", "C", "C"}));

    front = true;
    // Index 9 names none of the four actions, so the command must leave the list as it is.
    editor.setSelectedAction(9);
    emit bus.duplicateSelectedItem();
    EXPECT_EQ(labels().size(), 4);
}

TEST_F(SetupManagerSidebarTest, NonDictionaryEntriesAreNotCountedAndDropOut) {
    // The string sits between the two actions, so list positions and raw array positions differ:
    // "B" is action 1 but array element 2.
    ConfigDict config{{"enrollmentActions", ConfigArray{ConfigValue(labelled("A")), ConfigValue("junk"),
                                                        ConfigValue(labelled("B"))}}};
    model.setSetupManager(config);
    make();
    EXPECT_EQ(sidebar->sections()->section("actions")->title(), "Actions (2)");
    editor.setSelectedAction(0);
    // Moves by one among the dictionaries, so "A" trades places with "B" and not with the string.
    // Writing the list back leaves the string out, and the array of three ends up with two.
    sidebar->moveSelected(1);
    EXPECT_EQ(model.setupManager().value("enrollmentActions")->array().size(), 2);
    EXPECT_EQ(labels(), (QStringList{"B", "A"}));
}

class ActionsSectionTest : public SetupManagerSidebarTest {
protected:
    // Builds the sidebar on first use, which lets a test fill the model beforehand. It relies on
    // the actions section being open from the start, as a closed one has no content to find.
    ActionsSection* section() {
        if (!sidebar)
            make();
        return sidebar->findChild<ActionsSection*>();
    }
};

TEST_F(ActionsSectionTest, RowsTitlesSubtitlesAndWarnings) {
    // The expected rows below match these actions by position. Several values have the wrong type
    // or are empty on purpose, to pin down the fallbacks.
    setActions({{{"policy", ""}},
                {{"policy", 5}, {"label", ""}},
                {{"policy", "go"}, {"label", 3}},
                {{"watchPath", "/Applications/X.app"}},
                {{"wait", 20}},
                {{"wait", "x"}},
                {{"waitForUserEntry", ""}, {"label", ConfigDict{{"de", "Eingabe"}, {"en", "Entry"}}}},
                {{"other", 1}}});
    model.setTarget(MDMTarget::jamfSchool);
    section();
    struct Row {
        const char* title;
        const char* subtitle;
        const char* badge;
        bool warning;
    };
    // A value of the wrong type reads like a missing one: policy 5 gives the same subtitle as an
    // empty policy, label 3 falls back to the name of the kind, and wait "x" becomes 0 seconds. A
    // watch path without a timeout shows 600 seconds, and a translated label shows its English
    // text.
    const Row rows[] = {{"Policy", "recurring check-in", "Policy", true},
                        {"Policy", "recurring check-in", "Policy", true},
                        {"Policy", "trigger: go", "Policy", true},
                        {"Watch Path", "/Applications/X.app · 600s", "Watch Path", false},
                        {"Wait", "20s", "Wait", false},
                        {"Wait", "0s", "Wait", false},
                        {"Entry", "waits here until Save", "User Entry", true},
                        {"Unknown", "", "Unknown", false}};
    for (int i = 0; i < 8; ++i) {
        auto* row = find<ItemRow>("actions.row." + QString::number(i));
        EXPECT_EQ(row->data().title, rows[i].title) << i;
        EXPECT_EQ(row->data().subtitle, rows[i].subtitle) << i;
        EXPECT_EQ(row->data().badgeText, rows[i].badge) << i;
        EXPECT_EQ(row->data().proOnlyWarning, rows[i].warning) << i;
    }
    EXPECT_EQ(find<ItemRow>("actions.row.7")->data().badgeColorHex, "#FF3B30");
    // The callbacks double as the sign of what is possible: the first row has none for moving up
    // and the last has none for moving down.
    EXPECT_FALSE(find<ItemRow>("actions.row.0")->data().onMoveUp);
    EXPECT_FALSE(find<ItemRow>("actions.row.7")->data().onMoveDown);
    // A change of target alone has to refresh the warning, with the actions untouched.
    model.setTarget(MDMTarget::jamfPro);
    EXPECT_FALSE(find<ItemRow>("actions.row.0")->data().proOnlyWarning);
}

// Rows are left alone when what they show did not change: after each change
// every row reads as the row a sidebar built afresh shows.
TEST_F(ActionsSectionTest, RowsLeftInPlaceMatchAFreshList) {
    setActions({labelled("A"), {{"policy", "go"}, {"label", "B"}}, labelled("C"), labelled("D")});
    section();
    const QWidget* kept = find<ItemRow>("actions.row.0");
    // Each step starts from what the one before it left, so the order counts. The list is 4 long
    // through the first four steps, then 3, 5, 5 and 2, which covers edits in place, shrinking,
    // growing and changes that touch no action.
    const std::function<void()> changes[] = {
        [&] { editor.setSelectedAction(1); },
        [&] {
            QList<ConfigDict> list = model.items(Domain::setupManager);
            list[2] = labelled("C2");
            setActions(list);
        },
        [&] { editor.setSelectedAction(3); },
        [&] { editor.setSelectedAction(std::nullopt); },
        [&] { setActions(model.items(Domain::setupManager).mid(0, 3)); },
        [&] { setActions(model.items(Domain::setupManager) << labelled("E") << labelled("F")); },
        [&] { model.setTarget(MDMTarget::jamfSchool); },
        [&] {
            setActions({labelled("A"), {{"wait", 5}, {"label", "B"}}});
        },
    };
    int step = 0;
    for (const auto& change : changes) {
        change();
        // Built on the same model and editor state as the sidebar under test, and gone again at
        // the end of the step. Its rows have no past, so a difference means a row was wrongly left
        // alone.
        SetupManagerSidebar fresh(model, editor, services());
        const auto* freshRows = fresh.findChild<ActionsSection*>()->list();
        const ItemList* rows = section()->list();
        ASSERT_EQ(rows->count(), freshRows->count()) << step;
        for (int i = 0; i < rows->count(); ++i) {
            const ItemRow::Data& shown = qobject_cast<ItemRow*>(rows->rowAt(i))->data();
            const ItemRow::Data& built = qobject_cast<ItemRow*>(freshRows->rowAt(i))->data();
            EXPECT_EQ(shown.title, built.title) << step << " " << i;
            EXPECT_EQ(shown.subtitle, built.subtitle) << step << " " << i;
            EXPECT_EQ(shown.badgeText, built.badgeText) << step << " " << i;
            EXPECT_EQ(shown.isSelected, built.isSelected) << step << " " << i;
            EXPECT_EQ(shown.proOnlyWarning, built.proOnlyWarning) << step << " " << i;
            // Callbacks can't be compared for equality, so the check is whether both rows have
            // one.
            EXPECT_EQ(bool(shown.onMoveUp), bool(built.onMoveUp)) << step << " " << i;
            EXPECT_EQ(bool(shown.onMoveDown), bool(built.onMoveDown)) << step << " " << i;
        }
        ++step;
    }
    // "A" stays first, unselected and with a row below it in all eight steps, so nothing its row
    // shows ever changes and the widget has to survive.
    EXPECT_EQ(find<ItemRow>("actions.row.0"), kept);
}

TEST_F(ActionsSectionTest, AddingByKindSearchAndLibrary) {
    section();
    find<QAbstractButton>("newAction.wait")->click();
    EXPECT_EQ(model.items(Domain::setupManager), QList<ConfigDict>{blankAction(ActionKind::wait)});
    EXPECT_EQ(editor.selectedAction(), 0);
    // Adding by kind selects the new action, which opens its editor. The selection is cleared to
    // bring the sections back for the search.
    editor.setSelectedAction(std::nullopt);
    flush();

    auto* search = find<FieldChrome>("actions.search");
    // A query of spaces alone counts as empty and opens no results.
    QTest::keyClicks(search, "   ");
    EXPECT_TRUE(find("actions.results")->isHidden());
    search->clear();
    QTest::keyClicks(search, "goo");
    find<QAbstractButton>("installomator.result.googlechromepkg")->click();
    // The results stay open after a pick, so a second click adds the same label again. With the
    // wait action from above that makes three.
    find<QAbstractButton>("installomator.result.googlechromepkg")->click();
    const QList<ConfigDict> items = model.items(Domain::setupManager);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1), InstallomatorCatalog::actionDict("googlechromepkg"));
    EXPECT_EQ(items.at(2), items.at(1));
    // Adding from the library leaves the selection alone, unlike adding by kind, so several labels
    // can be picked in a row.
    EXPECT_FALSE(editor.selectedAction().has_value());
    search->clear();
    QTest::keyClicks(search, "zz top");
    EXPECT_EQ(find<QLabel>("actions.noMatch")->text(), "No label matches \"zz top\".");
}

TEST_F(ActionsSectionTest, SearchResultsAndNoMatchLineAreShownInFull) {
    section();
    sidebar->show();
    auto* search = find<FieldChrome>("actions.search");
    auto* results = find<QScrollArea>("actions.results");
    // Fully inside the results list, with a height: what the user can see.
    const auto seen = [&](QWidget* w) {
        // isVisible() is also true for a row that is clipped or scrolled away, so the rectangle is
        // compared with the viewport as well.
        if (!w || !w->isVisible() || w->height() <= 0 || !results->isVisible())
            return false;
        const QRect inViewport(w->mapTo(results->viewport(), QPoint(0, 0)), w->size());
        return results->viewport()->rect().contains(inViewport);
    };
    // The query without a match stands between two that have some, so the list has to change from
    // rows to the message and back.
    for (const QString& query : {QString("chrome"), QString("zzqq"), QString("goo")}) {
        search->clear();
        QTest::keyClicks(search, query);
        flush();
        SCOPED_TRACE(query.toStdString());
        if (query == "zzqq") {
            EXPECT_TRUE(seen(find("actions.noMatch")));
            continue;
        }
        const QList<QAbstractButton*> rows =
            results->findChildren<QAbstractButton*>(QRegularExpression("^installomator\\.result\\."));
        // Without this an empty result would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(rows.isEmpty());
        for (QAbstractButton* row : rows)
            EXPECT_TRUE(seen(row)) << row->objectName().toStdString();
    }
}

TEST_F(ActionsSectionTest, AppInstallersIconOnlyWhenLoadedAndMatched) {
    const InstallomatorLabel chrome{"googlechromepkg", "Google Chrome"};
    const ConfigDict dict = InstallomatorCatalog::actionDict(chrome.label);
    // No titles loaded yet is a null optional, which is distinct from an empty list; the action
    // comes back unchanged.
    EXPECT_EQ(ActionsSection::withAppInstallersIcon(dict, chrome, std::nullopt), dict);
    const QList<AppInstallerTitle> titles{
        {"1", "Google Chrome", "com.google.Chrome", "Google", "https://icons/c.png"}};
    const ConfigDict withIcon = ActionsSection::withAppInstallersIcon(dict, chrome, titles);
    EXPECT_EQ(withIcon.value("icon"), ConfigValue("https://icons/c.png"));
    // The icon key is already part of the action, so filling it in changes a value and adds no
    // key.
    EXPECT_EQ(withIcon.keys(), dict.keys());
    EXPECT_EQ(ActionsSection::withAppInstallersIcon(dict, {"zoom", "Zoom"}, titles), dict);
}

TEST_F(ActionsSectionTest, RemoveMoveAndDuplicateKeepTheSelectionRight) {
    setActions({labelled("A"), labelled("B"), labelled("C")});
    ActionsSection* s = section();
    editor.setSelectedAction(2);
    // Removing an action above the selected one shifts the index from 2 to 1, so that "C" stays
    // selected. Removing the selected action itself clears the selection, and an index past the
    // end does nothing.
    s->remove(0);
    EXPECT_EQ(labels(), (QStringList{"B", "C"}));
    EXPECT_EQ(editor.selectedAction(), 1);
    s->remove(1);
    EXPECT_FALSE(editor.selectedAction().has_value());
    s->remove(7);
    EXPECT_EQ(labels(), QStringList{"B"});
    setActions({labelled("A"), labelled("B"), labelled("C")});
    flush();
    s = section();
    find<ItemRow>("actions.row.0")->findChild<QAbstractButton*>("itemRow.arrow.chevron.down")->click();
    EXPECT_EQ(labels(), (QStringList{"B", "A", "C"}));
    // Picks the menu entry by position: the first one duplicates, so a change in the menu's order
    // would break this step.
    s->list()->contextMenuFor(2, s)->actions().at(0)->trigger();
    EXPECT_EQ(labels(), (QStringList{"B", "A", "C", "C"}));
    EXPECT_EQ(editor.selectedAction(), 3);
}

TEST(UserEntry, RowsToggleAndKeepTheStringForm) {
    ProjectModel model;
    // Holds one key that is no field, and "building" in its short form, a bare string that stands
    // for the default value.
    model.setSetupManager(
        {{"userEntry", ConfigDict{{"showForUserIDs", ConfigValue::strings({"a@b.c"})}, {"building", "HQ"}}}});
    UserEntrySection section(model, pickers());
    auto* email = section.findChild<ToggleSwitch*>("userEntry.toggle.email");
    ASSERT_NE(email, nullptr);
    EXPECT_FALSE(email->isChecked());
    // Switching a field on writes an empty dictionary; the key's presence is what marks it as on.
    email->click();
    EXPECT_EQ(model.setupManager().path("userEntry.email"), ConfigValue(ConfigDict()));
    auto* placeholder = section.findChild<FieldChrome*>("userEntry.email.placeholder");
    QTest::keyClicks(placeholder, "you@example.com");
    EXPECT_EQ(model.setupManager().path("userEntry.email"),
              ConfigValue(ConfigDict{{"placeholder", "you@example.com"}}));
    // Clearing the text removes the key instead of storing an empty string, and the empty
    // dictionary stays so that the field remains on.
    placeholder->selectAll();
    QTest::keyClick(placeholder, Qt::Key_Backspace);
    EXPECT_EQ(model.setupManager().path("userEntry.email"), ConfigValue(ConfigDict()));

    auto* building = section.findChild<FieldChrome*>("userEntry.building.default");
    EXPECT_EQ(building->text(), "HQ");
    // A bare string has no room for a label, so typing one turns it into a dictionary and carries
    // "HQ" over as the default.
    QTest::keyClicks(section.findChild<FieldChrome*>("userEntry.building.label"), "Site");
    EXPECT_EQ(model.setupManager().path("userEntry.building"),
              ConfigValue(ConfigDict{{"default", "HQ"}, {"label", "Site"}}));
    EXPECT_EQ(model.setupManager().path("userEntry.showForUserIDs"), ConfigValue::strings({"a@b.c"}));
    // Three keys are stored, but the list of user IDs is not a field and is left out of the count.
    EXPECT_EQ(UserEntrySection::count(model), 2);

    section.findChild<ToggleSwitch*>("userEntry.toggle.building")->click();
    EXPECT_FALSE(model.setupManager().path("userEntry.building").has_value());
    // New names go to the end in their own order and repeats are dropped: "B" is there already and
    // the second "C" is skipped.
    EXPECT_EQ(UserEntryFieldRow::withNames({"A", "B"}, {"B", "C", "D", "C"}),
              (QStringList{"A", "B", "C", "D"}));
}

} // namespace
