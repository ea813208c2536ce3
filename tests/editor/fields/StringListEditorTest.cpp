#include "FieldFixture.h"

#include "editor/fields/SmallGlyphButton.h"
#include "editor/fields/StringListEditor.h"
#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"

#include <QLabel>
#include <QPushButton>

namespace {

class StringLists : public FieldFixture {
protected:
    StringListEditor* make(StringListEditor::Options options = {}) {
        editor = std::make_unique<StringListEditor>("Arguments", config().value("args"), options);
        return editor.get();
    }
    FieldChrome* row(int i) {
        return find<FieldChrome>(editor.get(), "list.Arguments." + QString::number(i));
    }
    QWidget* rowWidget(int i) { return find(editor.get(), "list.Arguments.row." + QString::number(i)); }
    SmallGlyphButton* glyph(int i, const QString& name) {
        return find<SmallGlyphButton>(rowWidget(i), "glyph." + name);
    }
    std::unique_ptr<StringListEditor> editor;
};

TEST_F(StringLists, AddEditMoveRemove) {
    make();
    EXPECT_EQ(editor->rowCount(), 0);
    find<QPushButton>(editor.get(), "add.+ Add")->click();
    EXPECT_EQ(stored(), (ConfigDict{{"args", ConfigValue::strings({""})}}));
    FieldChrome* first = row(0);
    type(first, "-v");
    find<QPushButton>(editor.get(), "add.+ Add")->click();
    type(row(1), "x");
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"-v", "x"}));
    EXPECT_EQ(row(0), first); // rows are kept, not rebuilt
    EXPECT_FALSE(glyph(0, "arrowtriangle.up.fill")->isEnabled());
    EXPECT_FALSE(glyph(1, "arrowtriangle.down.fill")->isEnabled());
    glyph(1, "arrowtriangle.up.fill")->click();
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"x", "-v"}));
    clear(row(0));
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"", "-v"}));
    glyph(0, "xmark")->click();
    glyph(0, "xmark")->click();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(editor->rowCount(), 0);
}

TEST_F(StringLists, OtherShapesAreReadAsStringsAndRewrittenOnTheFirstChange) {
    store({{"args", "single"}});
    make();
    EXPECT_EQ(editor->rowCount(), 1);
    type(row(0), "!");
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"single!"}));
    store({{"args", ConfigArray{ConfigValue(1), ConfigValue("a")}}});
    EXPECT_EQ(editor->rowCount(), 1);
    find<QPushButton>(editor.get(), "add.+ Add")->click();
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"a", ""}));
    store({{"args", 5}});
    EXPECT_EQ(editor->rowCount(), 0);
    find<QPushButton>(editor.get(), "add.+ Add")->click();
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({""}));
}

TEST_F(StringLists, DefaultMarkFollowsTheFirstRow) {
    store({{"args", ConfigValue::strings({"a", "b"})}});
    make({.firstIsDefault = true});
    auto marked = [&](int i) {
        for (QLabel* label : rowWidget(i)->findChildren<QLabel*>())
            if (label->text() == "default")
                return !label->isHidden();
        return false;
    };
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    glyph(1, "arrowtriangle.up.fill")->click();
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"b", "a"}));
    EXPECT_EQ(row(0)->text(), "b");
    EXPECT_TRUE(marked(0));
}

TEST_F(StringLists, DropsOnlyFromItsOwnDrag) {
    store({{"args", ConfigValue::strings({"A", "B", "C", "D"})}});
    EXPECT_EQ(StringListEditor::moved({"A", "B", "C", "D"}, 0, 2), (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(StringListEditor::moved({"A", "B", "C", "D"}, 3, 1), (QStringList{"A", "D", "B", "C"}));
    EXPECT_EQ(StringListEditor::moved({"A"}, 0, 4), (QStringList{"A"}));

    make({.draggable = true});
    EXPECT_NE(editor->findChild<QWidget*>("list.Arguments.handle.0"), nullptr);
    const QString token = editor->dragToken();
    EXPECT_TRUE(editor->drop(token + ":3", 1));
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"A", "D", "B", "C"}));
    EXPECT_TRUE(editor->drop(token + ":1", 1));
    EXPECT_EQ(stored().value("args"), ConfigValue::strings({"A", "D", "B", "C"}));
    StringListEditor other("Other", config().value("other"), {.draggable = true});
    for (const QString& refused :
         {other.dragToken() + ":0", QString("plain text"), token + ":", token + ":x"})
        EXPECT_FALSE(editor->drop(refused, 0)) << refused.toStdString();

    StringListEditor fixed("Fixed", config().value("args"), {});
    EXPECT_EQ(fixed.findChild<QWidget*>("list.Fixed.handle.0"), nullptr);
    EXPECT_FALSE(fixed.drop(fixed.dragToken() + ":0", 1));
}

} // namespace
