/*
 * Drives the editor widgets that each hold one configuration value by typing, pasting and clicking
 * in their child widgets, then reads the dictionary back from the model. Each field is bound to a
 * key taken from config(), and the key may be absent when the field is made. Data runs both ways:
 * store() puts a new dictionary in the model and the bound fields follow it, while a user's edit
 * goes from the widget to the model. The checks look at the widget and the store separately, since
 * the two differ while a draft is refused.
 */
#include "FieldFixture.h"

#include "editor/fields/ConfigNumberField.h"
#include "editor/fields/ConfigPicker.h"
#include "editor/fields/ConfigTextEditor.h"
#include "editor/fields/ConfigTextField.h"
#include "editor/fields/ConfigToggle.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"

#include "look/Eyebrow.h"
#include "look/Tokens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

using ScalarFields = FieldFixture;

TEST_F(ScalarFields, TextFieldWritesOnlyTheUsersEditsAndKeepsFocusAcrossModelChanges) {
    store({{"a", 1}, {"title", "Welcome"}});
    ConfigTextField field("Title", config().value("title"), {.placeholder = "Your title"});
    auto* line = find<FieldChrome>(&field, "field.Title");
    EXPECT_EQ(line->text(), "Welcome");
    EXPECT_EQ(line->placeholderText(), "Your title");

    // A refresh from the model (import, inspector) never writes.
    QSignalSpy writes(&model, &ProjectModel::setupManagerChanged);
    store({{"a", 1}, {"title", "Imported"}});
    EXPECT_EQ(line->text(), "Imported");
    // The one signal counted is store() itself; a second would mean the field had answered the
    // refresh with a write.
    EXPECT_EQ(writes.count(), 1);

    // Typing in the middle tells an untouched line from one that was set again: "Imp|orted"
    // becomes "ImpX|orted" with the cursor at 4, whereas QLineEdit::setText would leave it at the
    // end, at 9.
    line->setCursorPosition(3);
    QTest::keyClicks(line, "X");
    EXPECT_EQ(stored(), (ConfigDict{{"a", 1}, {"title", "ImpXorted"}}));
    EXPECT_EQ(line->cursorPosition(), 4); // the field was not rebuilt or reset

    // Without keepEmpty, an emptied field removes its key instead of storing "", and the neighbour
    // "a" stays.
    clear(line);
    EXPECT_EQ(stored(), (ConfigDict{{"a", 1}}));
}

// A configuration's own fields name their key as a save does: the key alone, or the
// entry of a localized text the field writes.
TEST_F(ScalarFields, ATextAPropertyListCannotCarryIsRefusedNamingItsKey) {
    store({{"title", "Welcome"}, {"message", "Hi"}});
    ConfigTextField title("Title", config().value("title"));
    ConfigTextEditor message("Message", config().value("message"), {});
    auto* line = find<FieldChrome>(&title, "field.Title");
    // The paste holds two control characters, U+001B after "Welcome" and U+0007 at the end. The
    // tooltip names the first, and the stored text stays as it was, without even the harmless part
    // of the paste.
    paste(line, QStringLiteral("Welcome\x1b]0;title\x07"));
    EXPECT_EQ(stored(), (ConfigDict{{"title", "Welcome"}, {"message", "Hi"}}));
    EXPECT_TRUE(line->isInvalid());
    EXPECT_EQ(line->toolTip(),
              "“title” holds the control character U+001B, which a property list cannot carry.");

    auto* text = find<QPlainTextEdit>(&message, "editor.Message");
    // U+FFFF is no control character, so the message says just "character". The next valid text
    // must both be written and clear the tooltip, or the old refusal would stay beside a good
    // value.
    text->setPlainText(QStringLiteral("Hi") + QChar(0xFFFF));
    EXPECT_EQ(stored().value("message"), ConfigValue("Hi"));
    EXPECT_EQ(text->toolTip(), "“message” holds the character U+FFFF, which a property list cannot carry.");
    text->setPlainText(QStringLiteral("Hi there"));
    EXPECT_EQ(stored().value("message"), ConfigValue("Hi there"));
    EXPECT_TRUE(text->toolTip().isEmpty());

    // Tabs and line breaks are text a property list carries.
    paste(line, QStringLiteral("Wel\tcome"));
    EXPECT_FALSE(line->isInvalid());
    EXPECT_EQ(stored().value("title"), ConfigValue("Wel\tcome"));

    // The field is still bound to "title", but a dictionary of languages now sits there and the
    // field writes its "en" entry, so the refusal names "title.en".
    store({{"title", ConfigDict{{"en", "Welcome"}, {"de", "Willkommen"}}}});
    paste(line, QStringLiteral("\x01"));
    EXPECT_EQ(line->toolTip(),
              "“title.en” holds the control character U+0001, which a property list cannot carry.");
}

// With keepEmpty a cleared field stores "" and the key survives. A value that is no string shows
// as an empty line, and typing then replaces it: the integer 7 becomes the string "7".
TEST_F(ScalarFields, TextFieldKeepEmptyAndOtherKinds) {
    store({{"shell", "/bin/ls"}, {"n", 7}});
    ConfigTextField command("Command", config().value("shell"), {.mono = true, .keepEmpty = true});
    ConfigTextField number("Number", config().value("n"));
    clear(find<FieldChrome>(&command, "field.Command"));
    EXPECT_EQ(stored().value("shell"), ConfigValue(""));
    EXPECT_TRUE(find<FieldChrome>(&command, "field.Command")->isMono());
    auto* n = find<FieldChrome>(&number, "field.Number");
    EXPECT_EQ(n->text(), "");
    type(n, "7");
    EXPECT_EQ(stored(), (ConfigDict{{"shell", ""}, {"n", "7"}}));
}

// Marking a field invalid changes its border colour and nothing in its size, so a form does not
// shift while the user types. Fixed-width mode does change the font, from 13 to 12 pixels.
TEST_F(ScalarFields, ChromeInvalidBorderKeepsItsSize) {
    FieldChrome field;
    field.show();
    const QSize before = field.size();
    const bool dark = Tokens::isDark(field.palette());
    EXPECT_EQ(field.borderColor(), Tokens::fieldBorder(dark));
    field.setInvalid(true);
    EXPECT_EQ(field.borderColor(), Tokens::error());
    field.setInvalid(false);
    EXPECT_EQ(field.borderColor(), Tokens::fieldBorder(dark));
    EXPECT_EQ(field.size(), before);
    EXPECT_EQ(field.font().pixelSize(), 13);
    field.setMono(true);
    EXPECT_EQ(field.font().pixelSize(), 12);
}

// The header shows its title in capitals but passes the note through unchanged, and keeps a
// missing note as no value.
TEST_F(ScalarFields, HeaderWithAndWithoutNote) {
    FieldHeader plain("Arguments", std::nullopt);
    EXPECT_EQ(plain.titleLabel()->text(), "ARGUMENTS");
    EXPECT_FALSE(plain.note().has_value());
    FieldHeader noted("Arguments", QString("— one per row"));
    EXPECT_EQ(noted.note(), QString("— one per row"));
}

TEST_F(ScalarFields, TextEditorHeightPlaceholderAndRemoval) {
    ConfigTextEditor editor("Message", config().value("message"), {.placeholder = "Say hello", .rows = 3});
    auto* text = find<QPlainTextEdit>(&editor, "editor.Message");
    // The height set by rows belongs to the widget around the text edit, so it is read from the
    // parent.
    EXPECT_EQ(text->parentWidget()->height(), 66);
    EXPECT_EQ(text->placeholderText(), "Say hello");
    QTest::keyClicks(text, "Hi");
    EXPECT_EQ(stored(), (ConfigDict{{"message", "Hi"}}));
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_TRUE(stored().isEmpty());
    // Text set from the model is shown and not written back.
    QSignalSpy writes(&model, &ProjectModel::setupManagerChanged);
    store({{"message", "Line 1\nLine 2"}});
    EXPECT_EQ(text->toPlainText(), "Line 1\nLine 2");
    EXPECT_EQ(writes.count(), 1);
}

// A toggle writes true or false on each click and never removes its key, even when the new state
// equals the default: "missing" defaults to on, and the second click still stores true.
TEST_F(ScalarFields, ToggleAlwaysWritesABoolean) {
    store({{"flag", "true"}});
    ConfigToggle on("Hide", config().value("missing"), true);
    ConfigToggle odd("Odd", config().value("flag"), false);
    auto* box = find<QCheckBox>(&on, "toggle.Hide");
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(stored().value("missing"), ConfigValue(false));
    box->click();
    EXPECT_EQ(stored().value("missing"), ConfigValue(true));
    auto* oddBox = find<QCheckBox>(&odd, "toggle.Odd");
    EXPECT_FALSE(oddBox->isChecked()); // a string is not a Boolean: the default shows
    oddBox->click();
    EXPECT_EQ(stored(), (ConfigDict{{"flag", true}, {"missing", true}}));
}

TEST_F(ScalarFields, NumberFieldDraftRules) {
    store({{"n", 12}});
    ConfigNumberField field("Countdown (s)", config().value("n"), {.placeholder = "60"});
    auto* line = find<FieldChrome>(&field, "number.Countdown (s)");
    EXPECT_EQ(line->text(), "12");
    // "12a" is no integer, so the draft is marked and 12 stays stored. Backspace brings back "12"
    // and with it the valid state.
    type(line, "a");
    EXPECT_EQ(stored().value("n"), ConfigValue(12));
    EXPECT_TRUE(line->isInvalid());
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_FALSE(line->isInvalid());
    EXPECT_EQ(stored().value("n"), ConfigValue(12));

    clear(line);
    EXPECT_FALSE(stored().contains("n"));
    // A lone "-" may be the start of a negative number: it is shown as invalid and stores nothing
    // until the "5" makes it -5.
    type(line, "-");
    EXPECT_TRUE(line->isInvalid());
    EXPECT_FALSE(stored().contains("n"));
    type(line, "5");
    EXPECT_EQ(stored().value("n"), ConfigValue(-5));

    // "007" and the stored 7 are the same number, so the refresh that follows the write leaves the
    // text alone. The 8 stored next differs from the draft and replaces it.
    retype(line, "007");
    EXPECT_EQ(stored().value("n"), ConfigValue(7));
    EXPECT_EQ(line->text(), "007"); // the user's form survives the field's own write
    store({{"n", 8}});
    EXPECT_EQ(line->text(), "8");

    // Twenty digits exceed the largest 64-bit integer, so the text is refused rather than wrapped
    // or clamped, and 8 stays.
    paste(line, "99999999999999999999");
    EXPECT_TRUE(line->isInvalid());
    EXPECT_EQ(stored().value("n"), ConfigValue(8));
}

// The store changes the dictionary but not "n", which is absent before and after, so the refresh
// must not wipe the unfinished "-".
TEST_F(ScalarFields, NumberFieldKeepsItsDraftWhenOtherKeysChange) {
    ConfigNumberField field("Wait", config().value("n"), {});
    auto* line = find<FieldChrome>(&field, "number.Wait");
    type(line, "-");
    store({{"other", 1}});
    EXPECT_EQ(line->text(), "-");
    EXPECT_TRUE(line->isInvalid());
}

// Only the display is cut, 2.9 to "2"; showing a value never writes it. The string shows as empty,
// and the first valid digits replace it with an integer.
TEST_F(ScalarFields, NumberFieldShowsRealsTruncatedAndStringsEmpty) {
    store({{"r", 2.9}, {"s", "text"}});
    ConfigNumberField real("R", config().value("r"), {});
    ConfigNumberField text("S", config().value("s"), {});
    EXPECT_EQ(find<FieldChrome>(&real, "number.R")->text(), "2");
    EXPECT_EQ(stored().value("r"), ConfigValue(2.9));
    auto* s = find<FieldChrome>(&text, "number.S");
    EXPECT_EQ(s->text(), "");
    type(s, "4");
    EXPECT_EQ(stored().value("s"), ConfigValue(4));
}

// An optional number field drops its key when cleared. A required one keeps the last integer, here
// 20, and marks the empty line invalid.
TEST_F(ScalarFields, RequiredNumberKeepsItsLastGoodInteger) {
    store({{"wait", 20}});
    ConfigNumberField field("Wait (seconds)", config().value("wait"), {.required = true});
    auto* line = find<FieldChrome>(&field, "number.Wait (seconds)");
    clear(line);
    EXPECT_EQ(stored().value("wait"), ConfigValue(20));
    EXPECT_TRUE(line->isInvalid());
    type(line, "30");
    EXPECT_EQ(stored().value("wait"), ConfigValue(30));
    EXPECT_FALSE(line->isInvalid());
}

// With nothing stored, selection() falls back in turn to the empty entry if there is one, then to
// the default, then to the first option. None of these is written until the user chooses.
TEST_F(ScalarFields, PickerSelectionAndWrites) {
    const QList<ConfigPicker::Option> options = ConfigPicker::plain({"continue", "restart", "shutdown"});
    ConfigPicker withEmpty("A", config().value("a"), options,
                           {.emptyTitle = "(none)", .defaultValue = "restart"});
    ConfigPicker withDefault("B", config().value("b"), options, {.defaultValue = "restart"});
    ConfigPicker bare("C", config().value("c"), options);
    EXPECT_EQ(withEmpty.selection(), "");
    EXPECT_EQ(withDefault.selection(), "restart");
    EXPECT_EQ(bare.selection(), "continue");
    EXPECT_TRUE(stored().isEmpty());

    auto* b = find<QComboBox>(&withDefault, "picker.B");
    EXPECT_EQ(b->currentText(), "restart");
    // "restart" is already shown, so choosing it changes no index. The activated signal, which Qt
    // sends for a user's choice even then, is what has to write it.
    b->activated(b->findData("restart")); // the default chosen is written
    EXPECT_EQ(stored().value("b"), ConfigValue("restart"));
    auto* a = find<QComboBox>(&withEmpty, "picker.A");
    a->activated(a->findData("shutdown"));
    EXPECT_EQ(stored().value("a"), ConfigValue("shutdown"));
    // Index 0 is the "(none)" entry, and choosing it removes the key instead of storing "".
    a->activated(0);
    EXPECT_FALSE(stored().contains("a"));

    // A stored text outside the options selects no entry, and it stays stored rather than being
    // replaced by the first option.
    store({{"c", "elsewhere"}});
    EXPECT_EQ(bare.comboBox()->currentIndex(), -1);
    EXPECT_EQ(stored().value("c"), ConfigValue("elsewhere"));
}

} // namespace
