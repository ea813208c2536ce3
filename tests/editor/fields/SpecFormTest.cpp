/*
 * Builds forms from key specifications and checks which controls they make and what these write to
 * the stored dictionary. A form turns each specification into a field view with a control for its
 * kind, and nested, keyed and array kinds build further fields inside disclosures, whose content
 * is looked up once they are open. The number parser and the string-or-array rules are also called
 * directly, without a widget. The tests on the Advanced section read the real catalogues and check
 * how their keys are shared out. Two tests change state of the whole process, the StandIn backend
 * and the numeric locale, and set it back at their end.
 */
#include "FieldFixture.h"
#include "support/EditorPickers.h"

#include "editor/fields/AdvancedSectionView.h"
#include "editor/fields/DictArrayForm.h"
#include "editor/fields/FieldControlRule.h"
#include "editor/fields/KeyedDictForm.h"
#include "editor/fields/RealNumberField.h"
#include "editor/fields/SpecDisclosure.h"
#include "editor/fields/SpecFieldView.h"
#include "editor/fields/SpecFormView.h"
#include "editor/fields/StringOrArray.h"
#include "editor/fields/StringOrArrayEditor.h"
#include "editor/pickers/IconPickerField.h"
#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"

#include "model/SetupChecklistSpec.h"
#include "model/SetupManagerSpec.h"
#include "model/WelcomeSpec.h"
#include "platform/StandIn.h"
#include "support/RecordingStandIn.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

namespace {

using SpecForms = FieldFixture;

// The title is the key in capitals, which matters when looking up widgets: names made from the key
// read "specText.s" or "specEnum.e", those made from the title "number.I", "iconField.ICON" or
// "color.COL".
KeySpec key(const QString& name, KeySpec::Kind kind, std::optional<QString> placeholder = std::nullopt) {
    KeySpec spec;
    spec.key = name;
    spec.title = name.toUpper();
    spec.kind = kind;
    spec.placeholder = placeholder;
    return spec;
}

// Two old names of "k" are stored. "x", listed first, is the one offered for renaming; its value
// moves to a new "k" at the end of the dictionary, while "y", "z" and "w" keep their order.
TEST_F(SpecForms, DeprecatedAliasRenameTakesTheLastPlace) {
    KeySpec k = key("k", KeySpec::Kind::string());
    k.deprecatedAliases = {"x", "w"};
    store({{"x", "old"}, {"y", 1}, {"z", 2}, {"w", "older"}});
    SpecFormView form(Domain::setupManager, model, {k}, pickers());
    auto* field = find<SpecFieldView>(&form, "specField.k");
    EXPECT_EQ(field->foundAlias(), QString("x"));
    // isVisibleTo asks whether the notice would show if the field did, so the form need not be on
    // screen.
    EXPECT_TRUE(find<QWidget>(field, "specDeprecated.k")->isVisibleTo(field));
    find<QPushButton>(field, "specRename.k")->click();
    EXPECT_EQ(stored(), (ConfigDict{{"y", 1}, {"z", 2}, {"w", "older"}, {"k", "old"}}));
    // "w" is still in the dictionary, but with "k" itself present no alias is reported, so a
    // further rename cannot overwrite the new value.
    EXPECT_FALSE(field->foundAlias().has_value()); // the second alias stays, unnamed
    EXPECT_FALSE(find<QWidget>(field, "specDeprecated.k")->isVisibleTo(field));
}

TEST_F(SpecForms, NestedAliasAndContainerThatIsNoDictionary) {
    KeySpec b = key("b", KeySpec::Kind::string());
    b.deprecatedAliases = {"oldB"};
    store({{"a", ConfigDict{{"oldB", "v"}}}, {"q", 1}});
    // The path has two parts, so aliases are looked for in the dictionary "a" that holds "b", not
    // at the top level.
    SpecFieldView nested(b, config(), {"a", "b"}, Domain::setupManager, pickers());
    EXPECT_EQ(nested.foundAlias(), QString("oldB"));
    nested.rename("oldB");
    // The only key of "a" moved: "a" went and came back, now last.
    EXPECT_EQ(stored(), (ConfigDict{{"q", 1}, {"a", ConfigDict{{"b", "v"}}}}));
    // Here "a" is a string and cannot hold "b". The container then counts as empty, and the "oldB"
    // at the top level must not be mistaken for the nested alias.
    store({{"a", "text"}, {"oldB", 1}});
    EXPECT_TRUE(nested.container().isEmpty());
    EXPECT_FALSE(nested.foundAlias().has_value());
}

TEST_F(SpecForms, LooksMonoDocsAndTags) {
    struct Case {
        std::optional<QString> placeholder;
        bool mono;
    };
    // A placeholder with a path, variable, percent, bracket, underscore or digit in it is taken as
    // a sign that the value is technical and gets a fixed-width font. Words alone, or no
    // placeholder, do not.
    const Case cases[] = {{"/usr/local", true},   {"$EMAIL", true},     {"50%", true},
                          {"[x]", true},          {"a_b", true},        {"v1.2", true},
                          {"plain words", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const SpecFieldView field(key("s", KeySpec::Kind::string(), c.placeholder), config(), {"s"},
                                  Domain::setupManager, pickers());
        EXPECT_EQ(field.looksMono(), c.mono) << c.placeholder.value_or("none").toStdString();
    }
    // An absent address counts as one that does not parse, so callers need no check of their own.
    EXPECT_TRUE(SpecFieldView::docsAddressParses(QString("https://example.com/docs#key")));
    EXPECT_FALSE(SpecFieldView::docsAddressParses(QString("not a url")));
    EXPECT_FALSE(SpecFieldView::docsAddressParses(std::nullopt));

    // The backend is moved into StandIn, so the test keeps its own share of the log to read what
    // was opened. While this backend is set, a click on the documentation button is recorded
    // there.
    auto log = std::make_shared<RecordingStandIn::Log>();
    StandIn::setBackend(std::make_unique<RecordingStandIn>(log));
    KeySpec documented = key("d", KeySpec::Kind::boolean());
    documented.docURL = "https://example.com/d";
    documented.introducedIn = "1.4";
    documented.jamfProOnly = true;
    documented.description = "Does d.";
    SpecFieldView field(documented, config(), {"d"}, Domain::setupManager, pickers());
    find<QPushButton>(&field, "specDocs.d")->click();
    EXPECT_EQ(log->opened, QList<QUrl>{QUrl("https://example.com/d")});
    EXPECT_EQ(find<QLabel>(&field, "specTag.introduced")->text(), "Added in v1.4");
    EXPECT_EQ(find<QLabel>(&field, "specTag.jamfProOnly")->text(), "Jamf Pro only");
    // The backend is shared by the whole process, so it is taken out again for the tests that
    // follow.
    StandIn::setBackend(nullptr);

    // An address that does not parse gives no button at all, and without introducedIn there is no
    // version tag.
    KeySpec bare = key("e", KeySpec::Kind::string());
    bare.docURL = "not a url";
    SpecFieldView plain(bare, config(), {"e"}, Domain::setupManager, pickers());
    EXPECT_EQ(plain.findChild<QPushButton*>("specDocs.e"), nullptr);
    EXPECT_EQ(plain.findChild<QLabel*>("specTag.introduced"), nullptr);
}

TEST_F(SpecForms, ControlsByKind) {
    KeySpec integer = key("i", KeySpec::Kind::integer(), "seconds");
    integer.defaultValue = ConfigValue(30);
    KeySpec real = key("r", KeySpec::Kind::real());
    real.defaultValue = ConfigValue(5);
    const KeySpecList keys{key("s", KeySpec::Kind::string(), "prompt"),
                           key("e", KeySpec::Kind::enumeration({"a", "b", "c"}, {"A", "B"})),
                           integer,
                           real,
                           key("icon", KeySpec::Kind::iconSource()),
                           key("col", KeySpec::Kind::color())};
    // Both stored values are integers where a string is expected. The text field shows empty and
    // the picker "(default)"; the 5 and the 3 stay until the user edits.
    store({{"s", 5}, {"e", 3}});
    SpecFormView form(Domain::setupManager, model, keys, pickers());
    auto* text = find<FieldChrome>(&form, "specText.s");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->placeholderText(), "prompt");
    type(text, "6");
    EXPECT_EQ(stored().value("s"), ConfigValue("6"));
    clear(text);
    EXPECT_FALSE(stored().contains("s"));

    auto* picker = find<QComboBox>(&form, "specEnum.e");
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), "(default)");
    EXPECT_EQ(picker->currentIndex(), 0);
    emit picker->activated(2);
    EXPECT_EQ(stored().value("e"), ConfigValue("b"));
    // Row 0 stands for no value, so choosing it removes the key.
    emit picker->activated(0);
    EXPECT_FALSE(stored().contains("e"));

    // The default takes precedence over the specification's own placeholder, "30" over "seconds".
    // The real field shows the whole default 5 as "5.0".
    EXPECT_EQ(find<FieldChrome>(&form, "number.I")->placeholderText(), "30");
    // "specReal.field" carries no key in its name, so it is looked up inside the field view of
    // "r".
    EXPECT_EQ(find<FieldChrome>(find(&form, "specField.r"), "specReal.field")->placeholderText(), "5.0");
    // An image key is edited by the pickers' icon picker field, bound to the key.
    EXPECT_NE(form.findChild<IconPickerField*>(), nullptr);
    auto* icon = find<FieldChrome>(&form, "iconField.ICON");
    EXPECT_EQ(icon->placeholderText(), "symbol:… · https:// URL · /path");
    type(icon, "symbol:star");
    EXPECT_EQ(stored().value("icon"), ConfigValue("symbol:star"));
    EXPECT_EQ(find<FieldChrome>(&form, "color.COL")->placeholderText(), "#007AFF · ##named");
}

// The same two keys are tried in matching and in other domains. Only enrollmentActions in Setup
// Manager and steps in Setup Checklist show the note; the key alone decides nothing, and
// managerSteps gets an ordinary disclosure instead.
TEST_F(SpecForms, OwnSectionRuleTakesDomainAndKeyTogether) {
    const KeySpec actions =
        key("enrollmentActions", KeySpec::Kind::dictArray({key("label", KeySpec::Kind::string())}));
    const KeySpec steps = key("steps", KeySpec::Kind::dictArray({key("title", KeySpec::Kind::string())}));
    auto note = [](QWidget& w) {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == "Edited in its own section.")
                return true;
        return false;
    };
    SpecFieldView managerActions(actions, config(), {"enrollmentActions"}, Domain::setupManager, pickers());
    SpecFieldView checklistSteps(steps, config(), {"steps"}, Domain::setupChecklist, pickers());
    SpecFieldView managerSteps(steps, config(), {"steps"}, Domain::setupManager, pickers());
    SpecFieldView welcomeActions(actions, config(), {"enrollmentActions"}, Domain::welcome, pickers());
    EXPECT_TRUE(note(managerActions));
    EXPECT_TRUE(note(checklistSteps));
    EXPECT_FALSE(note(managerSteps));
    EXPECT_FALSE(note(welcomeActions));
    EXPECT_NE(managerSteps.findChild<SpecDisclosure*>(), nullptr);
}

// An edit two levels down creates the dictionaries on its way: typing "x" and "deep" into an empty
// store makes "k" with "a" and "inner", and "inner" with "c".
TEST_F(SpecForms, NestedDictionaryEditsDottedPaths) {
    const KeySpec inner = key("inner", KeySpec::Kind::dict({key("c", KeySpec::Kind::string())}));
    const KeySpec outer = key("k", KeySpec::Kind::dict({key("a", KeySpec::Kind::string()), inner}));
    SpecFormView form(Domain::setupManager, model, {outer}, pickers());
    auto* group = find<SpecFieldView>(&form, "specField.k")->findChild<SpecDisclosure*>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(group->content(), nullptr); // a closed group costs nothing
    // The content is built on opening, so the inner fields can be looked up only from here on. The
    // same holds for innerGroup below.
    group->setOpen(true);
    type(find<FieldChrome>(group, "specText.a"), "x");
    auto* innerGroup = find<SpecFieldView>(group, "specField.inner")->findChild<SpecDisclosure*>();
    innerGroup->setOpen(true);
    type(find<FieldChrome>(innerGroup, "specText.c"), "deep");
    EXPECT_EQ(stored(), (ConfigDict{{"k", ConfigDict{{"a", "x"}, {"inner", ConfigDict{{"c", "deep"}}}}}}));
    EXPECT_EQ(group->countText(), QString("2"));
    // Clearing removes emptied parents too: without "c" the dictionary "inner" goes, and without
    // "a" then "k" itself. The count disappears as well rather than showing 0.
    clear(find<FieldChrome>(innerGroup, "specText.c"));
    clear(find<FieldChrome>(group, "specText.a"));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(group->countText().has_value());
}

// Names typed here are whole keys, never paths, so dots in them split nothing. Entries keep their
// stored order, "b" before "a", and an entry with an empty dictionary is still listed.
TEST_F(SpecForms, KeyedDictionaryEntriesAreExactKeys) {
    const KeySpec apps = key("apps", KeySpec::Kind::keyedDict({key("on", KeySpec::Kind::string())}));
    store({{"apps", ConfigDict{{"b", ConfigDict()}, {"a", ConfigDict()}}}, {"z", 1}});
    KeyedDictForm form(apps, apps.kind.valueSpec(), config(), {"apps"}, Domain::setupManager, pickers());
    EXPECT_EQ(form.childKeys(), (QStringList{"b", "a"}));
    // The spaces around the first name are trimmed. The others would break if the form joined or
    // split key paths at dots.
    for (const QString& name : {QString("  com.example.app "), QString("."), QString(".."), QString("a.")}) {
        paste(form.nameField(), name);
        form.add();
    }
    EXPECT_EQ(form.childKeys(), (QStringList{"b", "a", "com.example.app", ".", "..", "a."}));
    // "a" exists already. The button is disabled, and Return, which does not pass through the
    // button, must refuse the name as well, or the existing entry could be replaced by an empty
    // one.
    paste(form.nameField(), "a");
    EXPECT_FALSE(form.addButton()->isEnabled());
    emit form.nameField()->returnPressed();
    EXPECT_EQ(form.childKeys().size(), 6);

    SpecDisclosure* entry = form.entry("com.example.app");
    ASSERT_NE(entry, nullptr);
    entry->setOpen(true);
    type(find<FieldChrome>(entry, "specText.on"), "yes");
    // pathAt takes a list of keys, so "com.example.app" is one step of the path and not three.
    EXPECT_EQ(stored().pathAt({"apps", "com.example.app", "on"}), ConfigValue("yes"));
    find<QPushButton>(form.entry(".."), "glyph.xmark")->click();
    EXPECT_EQ(form.childKeys(), (QStringList{"b", "a", "com.example.app", ".", "a."}));
    // Removing the last entry removes "apps" too, which leaves "z" alone.
    for (const QString& name : form.childKeys())
        find<QPushButton>(form.entry(name), "glyph.xmark")->click();
    EXPECT_EQ(stored(), (ConfigDict{{"z", 1}}));
}

TEST_F(SpecForms, DictionaryArrayItemsByPosition) {
    const KeySpecList itemSpec{key("name", KeySpec::Kind::string()), key("url", KeySpec::Kind::string())};
    const KeySpec hooks = key("Webhooks", KeySpec::Kind::dictArray(itemSpec));
    // The specification is called "Webhooks" but the binding points at "hooks": the name goes into
    // the button's text, and the binding decides where the items are written.
    DictArrayForm form(hooks, itemSpec, config().value("hooks"), Domain::setupManager, pickers());
    EXPECT_EQ(form.addButton()->text(), "+ Add webhooks item");
    // A new item is stored at once as an empty dictionary, which creates the array if there was
    // none.
    form.addButton()->click();
    EXPECT_EQ(stored(), (ConfigDict{{"hooks", ConfigArray{ConfigValue(ConfigDict())}}}));
    EXPECT_EQ(form.item(0)->title(), "1. (empty)");
    form.addButton()->click();
    form.addButton()->click();
    form.item(0)->setOpen(true);
    // The title takes the first field of the item specification that has a text. "name" is absent
    // here, so "url" is used.
    type(find<FieldChrome>(form.item(0), "specText.url"), "https://a");
    EXPECT_EQ(form.item(0)->title(), "1. https://a");
    // The open item of three is removed, and the former second item moves to position 0. The open
    // state goes with the position, so that item now shows open.
    find<QPushButton>(form.item(0), "glyph.xmark")->click();
    EXPECT_EQ(form.itemCount(), 2);
    EXPECT_TRUE(form.item(0)->isOpen()); // positions keep their open state
    EXPECT_FALSE(form.item(1)->isOpen());
    // Only texts count for a summary: 3 and true are passed over, which gives "(empty)". An
    // element that is no dictionary gives "" instead.
    EXPECT_EQ(DictArrayForm::summary(ConfigValue(ConfigDict{{"name", 3}, {"url", true}}), itemSpec),
              "(empty)");
    EXPECT_EQ(DictArrayForm::summary(ConfigValue("x"), itemSpec), "");

    // The element is a string where a dictionary belongs. It keeps its position, and the first
    // edit of one of its fields replaces the string with a dictionary.
    store({{"hooks", ConfigArray{ConfigValue("not a dict")}}});
    form.item(0)->setOpen(true);
    type(find<FieldChrome>(form.item(0), "specText.name"), "n");
    EXPECT_EQ(stored(), (ConfigDict{{"hooks", ConfigArray{ConfigValue(ConfigDict{{"name", "n"}})}}}));
    // Without its last item the array is not left behind empty; the key goes with it.
    find<QPushButton>(form.item(0), "glyph.xmark")->click();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SpecForms, RealNumberField) {
    struct Parse {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be one finite number. strtod alone would skip the space in " 1", stop
    // after the 0 of "0x" or the 1 of "1e", accept "nan" and "inf", and turn "1e999" into
    // infinity; all of these are refused. In hexadecimal the part after p is a power of two:
    // 0x1p-2 is 1/4, 0X1.8p1 is 1.5 times 2, and -0x.8 is minus 8/16.
    const Parse parses[] = {
        {"1e-3", 0.001},
        {"2.5E4", 25000},
        {"+1.5", 1.5},
        {"-3", -3},
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        // What strtod reads in the C locale: hexadecimal, and a magnitude below any double as 0.
        {"0x10", 16},
        {"0x1p-2", 0.25},
        {"0X1.8p1", 3},
        {"-0x.8", -0.5},
        {"1e-400", 0},
        {"0x", std::nullopt},
        {"1e", std::nullopt},
        {"++1", std::nullopt},
        {"1\u00a0", std::nullopt}};
    for (const Parse& p : parses)
        EXPECT_EQ(RealNumberField::parse(p.text), p.value) << p.text;
    // text() gives the short form used for stored values: no ".0" on whole numbers, and no sign on
    // a negative zero.
    EXPECT_EQ(RealNumberField::text(3.0), "3");
    EXPECT_EQ(RealNumberField::text(-0.0), "0");
    EXPECT_EQ(RealNumberField::text(0.1), "0.1");
    EXPECT_EQ(RealNumberField::text(0.00001), "1e-05");
    // A placeholder adds ".0" to a whole number, as a hint that fractions are accepted. A form
    // with an exponent is left as it is, not made "1e-05.0".
    EXPECT_EQ(RealNumberField::placeholderFor(5), "5.0");
    EXPECT_EQ(RealNumberField::placeholderFor(0.25), "0.25");
    EXPECT_EQ(RealNumberField::placeholderFor(0.00001), "1e-05");

    store({{"r", 5}});
    RealNumberField field(config().value("r"), "0.0");
    FieldChrome* line = field.field();
    EXPECT_EQ(line->text(), "5");
    paste(line, "5.0");
    EXPECT_EQ(stored().value("r"), ConfigValue(5)); // the same number: nothing written
    // The text keeps its last zero though 2.5 is stored, since the write's own refresh brings the
    // same number. The 7 stored next is a different one and replaces the text.
    paste(line, "2.50");
    EXPECT_EQ(stored().value("r"), ConfigValue(2.5));
    EXPECT_EQ(line->text(), "2.50");
    store({{"r", 7}});
    EXPECT_EQ(line->text(), "7");
    paste(line, "nan");
    EXPECT_TRUE(line->isInvalid());
    EXPECT_EQ(stored().value("r"), ConfigValue(7));
    // An empty line is valid and removes the key; the lone "-" after it is an unfinished draft and
    // writes nothing.
    clear(line);
    EXPECT_TRUE(stored().isEmpty());
    type(line, "-");
    EXPECT_TRUE(line->isInvalid());
    type(line, "3");
    EXPECT_EQ(stored().value("r"), ConfigValue(-3.0));
    // parse() refuses a leading space, as the table shows, yet this paste stores 4: the space is
    // dropped on the way to the parser.
    paste(line, " 4");
    EXPECT_EQ(stored().value("r"), ConfigValue(4.0));
    paste(line, "0x1p-2");
    EXPECT_FALSE(line->isInvalid());
    EXPECT_EQ(stored().value("r"), ConfigValue(0.25));
    paste(line, "1e-400");
    EXPECT_FALSE(line->isInvalid());
    EXPECT_EQ(stored().value("r"), ConfigValue(0.0));
    EXPECT_EQ(line->text(), "1e-400"); // the user's own form stays
    // A parser that works on C strings would end at the null character and read "1" here. The
    // whole text has to be refused, and the 0 stored before stays.
    paste(line, QString("1") + QChar(0) + "2");
    EXPECT_TRUE(line->isInvalid());
    EXPECT_EQ(stored().value("r"), ConfigValue(0.0));
}

// A process whose numbers use the comma still reads "." as the separator: the field
// reads numbers the C locale's way. The locale is compiled for the test where the
// machine has none with a comma.
TEST(RealNumberFieldLocale, TheProcessLocalePlaysNoPart) {
    QTemporaryDir locales;
    const QString name = QStringLiteral("de_DE.UTF-8");
    QProcess make;
    // localedef compiles the locale into the temporary directory, so nothing is installed on the
    // machine. waitForFinished also returns false when the program is not there, which skips the
    // test instead of failing it.
    make.start(QStringLiteral("localedef"),
               {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                locales.filePath(name)});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        GTEST_SKIP() << "no de_DE locale can be made here";
    // LOCPATH tells the C library where to look for locales, so it has to be set before setlocale
    // is asked for the new one.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    // The name is copied into a string, because the pointer setlocale returns may be overwritten
    // by the next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, name.toLatin1().constData())) {
        qunsetenv("LOCPATH");
        GTEST_SKIP() << "the de_DE locale does not load";
    }
    // Without this the checks below would prove nothing: in a process that still uses the point, a
    // parser that follows the locale would pass them too.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5); // the process itself reads the comma now
    EXPECT_EQ(RealNumberField::parse("1.5"), 1.5);
    EXPECT_EQ(RealNumberField::parse("1,5"), std::nullopt);
    EXPECT_EQ(RealNumberField::parse("0x1p-2"), 0.25);
    // The locale belongs to the whole process, so later tests would otherwise read and print
    // numbers with a comma.
    std::setlocale(LC_NUMERIC, before.c_str());
    qunsetenv("LOCPATH");
}

TEST_F(SpecForms, StringOrArrayRules) {
    using StringOrArray::appending;
    using StringOrArray::write;
    // write() keeps the form that was stored. No items means no value, one item over a string
    // stays a string, and one item over an array, or over nothing, becomes an array.
    EXPECT_EQ(write({}, ConfigValue("a")), std::nullopt);
    EXPECT_EQ(write({"b"}, ConfigValue("a")), ConfigValue("b"));
    EXPECT_EQ(write({"b"}, std::nullopt), ConfigValue::strings({"b"}));
    EXPECT_EQ(write({"b"}, ConfigValue::strings({"a", "c"})), ConfigValue::strings({"b"}));
    // appending() leaves the value alone if the text is there already. Unlike write(), it starts
    // with a plain string when nothing is stored; a second text turns that string into an array.
    EXPECT_EQ(appending("a", ConfigValue("a")), ConfigValue("a"));
    EXPECT_EQ(appending("a", std::nullopt), ConfigValue("a"));
    EXPECT_EQ(appending("b", ConfigValue("a")), ConfigValue::strings({"a", "b"}));

    store({{"v", "a"}});
    StringOrArrayEditor editor(
        "Apps", config().value("v"),
        {.firstIsDefault = true, .quickAdd = {{"com.apple.Safari", "Safari"}, {"a", "A"}}});
    // "a" is in the stored value, so only the other suggestion is still offered.
    EXPECT_EQ(editor.missingQuickAdds(), QStringList{"com.apple.Safari"});
    // The button adds an empty row, which makes the string an array of two. Removing that row
    // leaves an array of one, because write() now finds an array as the old form.
    find<QPushButton>(&editor, "add.+ Add")->click();
    EXPECT_EQ(stored().value("v"), ConfigValue::strings({"a", ""}));
    find<QPushButton>(find(&editor, "list.Apps.row.1"), "glyph.xmark")->click();
    EXPECT_EQ(stored().value("v"), ConfigValue::strings({"a"}));
    find<QPushButton>(&editor, "quickAdd.Safari")->click();
    EXPECT_EQ(stored().value("v"), ConfigValue::strings({"a", "com.apple.Safari"}));
    EXPECT_TRUE(editor.missingQuickAdds().isEmpty());

    store({});
    StringOrArrayEditor empty("Other", config().value("w"), {.quickAdd = {{"x", "X"}}});
    // The quick add goes by the rule of appending(): with "w" absent it stores the string "x", not
    // an array.
    find<QPushButton>(&empty, "quickAdd.X")->click();
    EXPECT_EQ(stored().value("w"), ConfigValue("x"));
}

// Every key of each catalogue is edited in exactly one place: a designed
// section, the item list's own section, or the Advanced section, once.
TEST_F(SpecForms, AdvancedSectionCoversEveryRemainingKeyOnce) {
    const QList<std::pair<Domain, const KeySpecList*>> domains{
        {Domain::setupManager, &SetupManagerSpec::spec().keys},
        {Domain::setupChecklist, &SetupChecklistSpec::spec().keys},
        {Domain::welcome, &WelcomeSpec::spec().keys}};
    for (const auto& [domain, catalogue] : domains) {
        QStringList shown;
        for (const AdvancedSectionView::Group& group : AdvancedSectionView::groups(domain))
            for (const KeySpec& spec : group.keys)
                shown.append(spec.key);
        for (const KeySpec& spec : *catalogue) {
            // These two keys have a section of their own but are not marked with designedSection,
            // so they are named here, as in the rule tested above.
            const bool own = (domain == Domain::setupManager && spec.key == "enrollmentActions") ||
                             (domain == Domain::setupChecklist && spec.key == "steps");
            // A key edited elsewhere must not turn up here at all, and any other exactly once. A
            // new catalogue key without a section is therefore expected in a group.
            const int expected = spec.designedSection || own ? 0 : 1;
            EXPECT_EQ(shown.count(spec.key), expected)
                << rawValue(domain).toStdString() << " " << spec.key.toStdString();
        }
        // The set drops duplicates, so equal sizes mean that no key is listed twice, including one
        // that is not in the catalogue.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    }
    AdvancedSectionView manager(Domain::setupManager, model, pickers());
    // The groups checked above are only data; this checks that the view makes a field for each
    // key.
    for (const KeySpec& spec : AdvancedSectionView::keys(Domain::setupManager))
        EXPECT_NE(manager.findChild<SpecFieldView*>("specField." + spec.key), nullptr)
            << spec.key.toStdString();
    // The Welcome section shows no group headings.
    AdvancedSectionView welcome(Domain::welcome, model, pickers());
    EXPECT_TRUE(welcome.findChildren<QLabel*>(QRegularExpression("^advanced\\.group\\.")).isEmpty());
}

TEST_F(SpecForms, SetupManagerGroupsSkipEmptyRowsAndCollectTheRest) {
    // The input order is the reverse of the expected one: the groups come in an order of their
    // own. "zeta" belongs to none of the named groups and ends up in "Other", at the end.
    const KeySpecList remaining{key("zeta", KeySpec::Kind::string()),
                                key("networkCheck", KeySpec::Kind::string()),
                                key("DEBUG", KeySpec::Kind::boolean())};
    const QList<AdvancedSectionView::Group> groups = AdvancedSectionView::setupManagerGroups(remaining);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0).title, QString("Debug & testing"));
    EXPECT_EQ(groups.at(1).title, QString("Network check"));
    EXPECT_EQ(groups.at(2).title, QString("Other"));
    EXPECT_EQ(groups.at(2).keys.first().key, "zeta");
    // A group without keys is left out, "Other" included, so a single key gives a single group.
    EXPECT_EQ(AdvancedSectionView::setupManagerGroups({key("DEBUG", KeySpec::Kind::boolean())}).size(), 1);
}

} // namespace
