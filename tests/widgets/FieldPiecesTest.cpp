// The small pieces every editor field is built from: bindings and the field chrome.
#include "widgets/Binding.h"
#include "widgets/DashedAddButton.h"
#include "widgets/Eyebrow.h"
#include "widgets/FieldHeader.h"
#include "widgets/FieldLineEdit.h"
#include "widgets/ProjectBindings.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include "model/ProjectModel.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

TEST(BindingTest, AKeyPathOfABoundDictionaryWritesTheWholeDictionaryBackOnce) {
    const DictBinding root =
        DictBinding::stored(ConfigDict{{"a", 1}, {"p", ConfigValue(ConfigDict{{"q", 2}})}});
    int writes = 0;
    QObject context;
    root.observe(&context, [&] { ++writes; });
    const ValueBinding q = valueAt(root, "p.q");
    EXPECT_EQ(q.get(), ConfigValue(2));
    q.set(ConfigValue(3));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(root.get(), (ConfigDict{{"a", 1}, {"p", ConfigValue(ConfigDict{{"q", 3}})}}));
    q.set(std::nullopt); // the last nested key takes its dictionary with it
    EXPECT_EQ(root.get(), (ConfigDict{{"a", 1}}));
    // The value binding reports the dictionary's changes.
    int seen = 0;
    q.observe(&context, [&] { ++seen; });
    root.set(ConfigDict{});
    EXPECT_EQ(seen, 1);
}

TEST(BindingTest, ADomainBindingReadsWritesAndObservesThatDomainOnly) {
    ProjectModel model;
    const DictBinding checklist = ProjectBindings::domain(model, Domain::setupChecklist);
    int seen = 0;
    QObject context;
    checklist.observe(&context, [&] { ++seen; });
    checklist.set(ConfigDict{{"title", "Hi"}});
    EXPECT_EQ(model.setupChecklist(), (ConfigDict{{"title", "Hi"}}));
    model.setSetupManager(ConfigDict{{"x", 1}});
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(checklist.get(), model.setupChecklist());
}

TEST(FieldLineEditTest, MarkingInvalidChangesTheBorderNotTheSize) {
    FieldLineEdit field(QStringLiteral("placeholder"), false);
    const QSize before = field.sizeHint();
    const bool dark = Tokens::isDark(field.palette());
    EXPECT_EQ(field.borderColor(), Tokens::fieldBorder(dark));
    field.setInvalid(true);
    EXPECT_EQ(field.borderColor(), Tokens::error());
    EXPECT_EQ(field.sizeHint(), before);
    field.setInvalid(false);
    EXPECT_EQ(field.borderColor(), Tokens::fieldBorder(dark));
    EXPECT_EQ(field.font(), Tokens::field());
    field.setMono(true);
    EXPECT_EQ(field.font(), Tokens::mono());

    // Refreshing from the stored value keeps the cursor when nothing changed.
    field.setText(QStringLiteral("abc"));
    field.setCursorPosition(1);
    field.setTextIfChanged(QStringLiteral("abc"));
    EXPECT_EQ(field.cursorPosition(), 1);
}

TEST(FieldPiecesTest, HeaderAndAddButton) {
    FieldHeader header(QStringLiteral("Installomator label"));
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("INSTALLOMATOR LABEL"));
    EXPECT_TRUE(header.noteLabel()->isHidden());
    header.setNote(QStringLiteral("— 3 labels"));
    EXPECT_FALSE(header.noteLabel()->isHidden());
    DashedAddButton add(QStringLiteral("Use symbol:star.fill"));
    EXPECT_EQ(add.objectName(), QStringLiteral("add.Use symbol:star.fill"));
    add.setTitle(QStringLiteral("+ Add"));
    EXPECT_EQ(add.objectName(), QStringLiteral("add.+ Add"));
}
