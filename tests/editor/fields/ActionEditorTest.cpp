#include "FieldFixture.h"
#include "support/EditorPickers.h"

#include "editor/fields/ActionEditor.h"
#include "editor/fields/ConfigNumberField.h"
#include "look/FieldChrome.h"
#include "look/SelectableText.h"

#include "model/ActionKind.h"
#include "model/UserFacingError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class ActionEditors : public FieldFixture {
protected:
    void setActions(const QList<ConfigDict>& actions) { model.setItems(actions, Domain::setupManager); }
    ConfigDict action(int i = 0) const { return model.items(Domain::setupManager).value(i); }
    ActionEditor* open(int index = 0) {
        editor = std::make_unique<ActionEditor>(model, index, pickers());
        return editor.get();
    }
    std::unique_ptr<ActionEditor> editor;
};

struct KindChange {
    const char* name;
    ConfigDict before;
    ActionKind to;
    ConfigDict after;
};

TEST_F(ActionEditors, KindChangeRules) {
    const QList<KindChange> cases{
        {"shell to installomator keeps common keys in place",
         {{"label", "L"},
          {"shell", "/bin/ls"},
          {"arguments", ConfigValue::strings({"-l"})},
          {"requiresRoot", true},
          {"icon", "symbol:x"}},
         ActionKind::installomator,
         {{"label", "L"}, {"icon", "symbol:x"}, {"installomator", ""}}},
        {"wait to watch path adds no timeout",
         {{"wait", 20}},
         ActionKind::watchPath,
         {{"watchPath", "/Applications/"}}},
        {"watch path to wait drops its wait mode",
         {{"watchPath", "/x"}, {"wait", "untilExists"}, {"timeout", 5}, {"label", "W"}},
         ActionKind::wait,
         {{"label", "W"}, {"wait", 20}}},
        {"unknown keeps everything",
         {{"label", "only"}},
         ActionKind::shell,
         {{"label", "only"}, {"shell", "/usr/bin/"}}},
        {"shell with a policy key becomes a policy in place",
         {{"policy", "p"},
          {"shell", "/bin/x"},
          {"arguments", ConfigValue::strings({"a"})},
          {"requiresRoot", false}},
         ActionKind::policy,
         {{"policy", ""}}},
        {"same kind changes nothing",
         {{"recon", ""}, {"label", "R"}},
         ActionKind::recon,
         {{"recon", ""}, {"label", "R"}}},
        {"unknown target changes nothing", {{"recon", ""}}, ActionKind::unknown, {{"recon", ""}}},
    };
    for (const KindChange& c : cases)
        EXPECT_EQ(ActionEditor::changedKind(c.before, c.to), c.after) << c.name;
}

TEST_F(ActionEditors, EveryKindShowsItsFieldSet) {
    struct Case {
        ActionKind kind;
        QStringList present;
    };
    const QList<Case> cases{
        {ActionKind::shell,
         {"field.Command (absolute path)", "list.Arguments.row.0", "action.commandPreview",
          "toggle.Requires root"}},
        {ActionKind::policy, {"field.Policy trigger (empty = recurring check-in)"}},
        {ActionKind::installomator, {"installomator.label", "add.+ Add argument"}},
        {ActionKind::watchPath, {"field.Path to watch", "picker.Wait mode", "number.Timeout (s)"}},
        {ActionKind::wait, {"number.Wait (seconds)"}},
        {ActionKind::waitForUserEntry, {"action.info"}},
        {ActionKind::recon, {"action.info"}},
        {ActionKind::unknown, {"action.info"}},
    };
    for (const Case& c : cases) {
        ConfigDict blank = blankAction(c.kind);
        if (c.kind == ActionKind::shell)
            blank.set("arguments", ConfigValue::strings({"-v"}));
        setActions({blank});
        open();
        EXPECT_NE(editor->findChild<QWidget*>("action.fields." + rawValue(c.kind)), nullptr)
            << rawValue(c.kind).toStdString();
        for (const QString& name : c.present)
            EXPECT_NE(editor->findChild<QWidget*>(name), nullptr)
                << rawValue(c.kind).toStdString() << " " << name.toStdString();
        for (const char* common :
             {"localized.Label", "iconField.Icon", "color.Tile color (this action)", "action.kind"})
            EXPECT_NE(editor->findChild<QWidget*>(common), nullptr) << common;
        auto* kind = editor->findChild<QComboBox*>("action.kind");
        EXPECT_EQ(kind->count(), 7);
        EXPECT_EQ(kind->currentIndex(), c.kind == ActionKind::unknown ? -1 : int(c.kind));
    }
}

TEST_F(ActionEditors, AddArgumentPutsTheCursorInTheNewRow) {
    struct Case {
        ConfigDict action;
        QString list;
        QStringList before;
    };
    const Case cases[] = {
        {{{"shell", "/bin/echo"}}, "Arguments", {}},
        {{{"shell", "/bin/echo"}, {"arguments", ConfigValue::strings({"-n"})}}, "Arguments", {"-n"}},
        {{{"installomator", ""}, {"label", "zoom"}}, "Extra Installomator arguments", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString() + " after " + c.before.join(',').toStdString());
        setActions({c.action});
        open();
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        auto* add = find<QAbstractButton>(editor.get(), "add.+ Add argument");
        QTest::mouseClick(add, Qt::LeftButton);
        auto* row =
            find<FieldChrome>(editor.get(), "list." + c.list + "." + QString::number(c.before.size()));
        EXPECT_TRUE(row->isVisible());
        EXPECT_TRUE(row->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "NOTIFY=all");
        EXPECT_EQ(action().value("arguments"), ConfigValue::strings(c.before + QStringList{"NOTIFY=all"}));
    }
}

TEST_F(ActionEditors, KindPickerRebuildsOnlyTheKindBlock) {
    setActions({{{"label", "Say hi"}, {"wait", 20}}});
    open();
    auto* title = editor->findChild<QLabel*>("action.title");
    EXPECT_EQ(title->text(), "Say hi");
    EXPECT_EQ(editor->findChild<QLabel*>("action.subtitle")->text(), "Wait action");
    QWidget* label = editor->findChild<QWidget*>("localized.Label");
    auto* kind = editor->findChild<QComboBox*>("action.kind");
    kind->setCurrentIndex(0);
    emit kind->activated(0);
    EXPECT_EQ(action(), (ConfigDict{{"label", "Say hi"}, {"shell", "/usr/bin/"}}));
    EXPECT_NE(editor->findChild<QWidget*>("action.fields.shell"), nullptr);
    EXPECT_EQ(editor->findChild<QWidget*>("localized.Label"), label);
    EXPECT_EQ(editor->findChild<QLabel*>("action.subtitle")->text(), "Shell action");
}

TEST_F(ActionEditors, DefiningKeysSurviveBeingEmptied) {
    setActions({{{"shell", "/bin/ls"}}, {{"wait", 20}}, {{"policy", "go"}}});
    open(0);
    clear(find<FieldChrome>(editor.get(), "field.Command (absolute path)"));
    EXPECT_EQ(action(0), (ConfigDict{{"shell", ""}}));
    EXPECT_NE(editor->findChild<QWidget*>("action.fields.shell"), nullptr);
    open(1);
    auto* wait = find<FieldChrome>(editor.get(), "number.Wait (seconds)");
    clear(wait);
    EXPECT_EQ(action(1), (ConfigDict{{"wait", 20}}));
    EXPECT_TRUE(wait->isInvalid());
    open(2);
    clear(find<FieldChrome>(editor.get(), "field.Policy trigger (empty = recurring check-in)"));
    EXPECT_EQ(action(2), (ConfigDict{{"policy", ""}}));
}

// What a save would refuse is refused where it is typed, with the save's own words
// naming the key; the action keeps what it held, and a good text is taken again.
TEST_F(ActionEditors, ATextAPropertyListCannotCarryIsRefusedWhereItIsTyped) {
    const QString escape = QStringLiteral("Welcome\x1b[0m");
    const ConfigDict before{
        {"label", "L"}, {"shell", "/bin/echo"}, {"arguments", ConfigArray{ConfigValue("a")}}};
    auto with = [&](const QString& key, const ConfigValue& value) {
        ConfigDict dict = before;
        dict.set(key, value);
        return dict;
    };
    const struct {
        const char* field;
        const char* key;
        const char* good;
        ConfigDict saved; // the action as a save would meet it
    } cases[] = {
        {"localized.Label", "enrollmentActions[1].label", "Hello", with("label", escape)},
        {"field.Command (absolute path)", "enrollmentActions[1].shell", "/bin/ls", with("shell", escape)},
        {"list.Arguments.0", "enrollmentActions[1].arguments[0]", "-l",
         with("arguments", ConfigArray{ConfigValue(escape)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        setActions({{{"label", "first"}}, before});
        open(1);
        auto* field = find<FieldChrome>(editor.get(), c.field);
        paste(field, escape);
        EXPECT_EQ(action(1), before);
        EXPECT_TRUE(field->isInvalid());
        const QString message =
            QStringLiteral("“%1” holds the control character U+001B, which a property list "
                           "cannot carry.")
                .arg(QString::fromLatin1(c.key));
        EXPECT_EQ(field->toolTip(), message);
        paste(field, QString::fromLatin1(c.good));
        EXPECT_FALSE(field->isInvalid());
        EXPECT_TRUE(field->toolTip().isEmpty());
        EXPECT_NE(action(1), before);

        // The save names the same key in the same words.
        setActions({{{"label", "first"}}, c.saved});
        try {
            (void)model.snapshot();
            ADD_FAILURE() << "the save took it";
        } catch (const UserFacingError& e) {
            EXPECT_TRUE(e.message().endsWith(message)) << e.message().toStdString();
        }
    }
}

TEST_F(ActionEditors, CommandPreview) {
    EXPECT_EQ(ActionEditor::commandPreview(
                  {{"requiresRoot", true},
                   {"shell", "/bin/ls"},
                   {"arguments", ConfigArray{ConfigValue("-l"), ConfigValue(3), ConfigValue("/tmp")}}}),
              "sudo /bin/ls -l /tmp");
    EXPECT_EQ(ActionEditor::commandPreview({{"requiresRoot", "true"}, {"shell", "/bin/ls"}}), "/bin/ls");
    EXPECT_EQ(ActionEditor::commandPreview({{"requiresRoot", true}}), "sudo ");
    setActions({{{"shell", "/bin/echo"}, {"requiresRoot", false}}});
    open();
    auto* preview = editor->findChild<SelectableText*>("action.commandPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), "/bin/echo");
    find<QPushButton>(editor.get(), "add.+ Add argument")->click();
    type(find<FieldChrome>(editor.get(), "list.Arguments.0"), "hi");
    EXPECT_EQ(preview->text(), "/bin/echo hi");
}

// A long path is one word: the preview breaks inside it instead of widening the editor,
// and what the user selects and copies is the command as it is, nothing added to break it.
TEST_F(ActionEditors, ALongCommandWrapsAndIsCopiedAsItIs) {
    const QString path = QStringLiteral("/Library/Management/Scripts/") + QString(120, QLatin1Char('x')) +
                         QStringLiteral("/enroll.sh");
    setActions({{{"shell", path}, {"arguments", ConfigArray{ConfigValue("--quiet")}}}});
    open();
    auto* preview = editor->findChild<SelectableText*>("action.commandPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    const int line = preview->fontMetrics().height();
    EXPECT_LE(preview->minimumSizeHint().width(), 40);
    EXPECT_GE(preview->heightForWidth(200), 3 * line);
    EXPECT_LT(preview->heightForWidth(4000), 2 * line);
    preview->selectAll();
    preview->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path + QStringLiteral(" --quiet"));
}

TEST_F(ActionEditors, PickedTriggerNamesAnUnnamedPolicy) {
    setActions(
        {{{"label", "Jamf Policy"}, {"policy", ""}}, {{"label", "Mine"}, {"policy", ""}}, {{"policy", ""}}});
    for (int i = 0; i < 3; ++i) {
        open(i);
        editor->pickTrigger("installApps");
    }
    EXPECT_EQ(action(0), (ConfigDict{{"label", "installApps"}, {"policy", "installApps"}}));
    EXPECT_EQ(action(1), (ConfigDict{{"label", "Mine"}, {"policy", "installApps"}}));
    EXPECT_EQ(action(2), (ConfigDict{{"policy", "installApps"}, {"label", "installApps"}}));
}

TEST_F(ActionEditors, AnIndexPastTheEndWritesNothing) {
    setActions({{{"recon", ""}}});
    open(3);
    EXPECT_EQ(editor->kind(), ActionKind::unknown);
    QSignalSpy writes(&model, &ProjectModel::setupManagerChanged);
    type(find<FieldChrome>(editor.get(), "localized.Label"), "x");
    editor->changeKind(ActionKind::shell);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(model.items(Domain::setupManager).size(), 1);
}

TEST_F(ActionEditors, BackAsksForTheSections) {
    setActions({{{"recon", ""}}});
    open();
    QSignalSpy back(editor.get(), &ActionEditor::backRequested);
    find<QPushButton>(editor.get(), "action.back")->click();
    EXPECT_EQ(back.count(), 1);
}

} // namespace
