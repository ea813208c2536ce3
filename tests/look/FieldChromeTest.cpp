#include "look/FieldChrome.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString longPath =
    QStringLiteral("/Applications/Google Chrome.app/Contents/MacOS/Google Chrome Helper");

// A window with two fields side by side, the first narrower than the text it is given.
struct Form {
    Form() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(other);
        window.resize(160, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(); // the user is elsewhere
    }
    // Where the field's cursor is drawn now, from its left edge.
    int cursorX() {
        field->grab(); // the view scrolls to the cursor as it paints
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    }
    QWidget window;
    FieldChrome* field = new FieldChrome(false, &window);
    FieldChrome* other = new FieldChrome(false, &window);
};

TEST(FieldChrome, AnUnfocusedFieldShowsTheStartOfALongText) {
    for (const bool throughRefresh : {false, true}) {
        Form form;
        if (throughRefresh)
            form.field->setTextIfChanged(longPath);
        else
            form.field->setText(longPath);
        EXPECT_EQ(form.field->cursorPosition(), 0) << throughRefresh;
        EXPECT_LT(form.cursorX(), 16) << throughRefresh;
    }
}

TEST(FieldChrome, TheFieldBeingTypedInKeepsItsCursorAndShowsTheStartOnceLeft) {
    Form form;
    form.field->setFocus();
    ASSERT_TRUE(form.field->hasFocus());
    QTest::keyClicks(form.field, longPath);
    EXPECT_EQ(form.field->cursorPosition(), longPath.size()); // typing goes on at the end
    form.field->setCursorPosition(20);
    form.field->setTextIfChanged(longPath +
                                 QStringLiteral(" 2")); // the stored value changes under the cursor
    EXPECT_EQ(form.field->cursorPosition(), 20);
    form.field->setTextIfChanged(QStringLiteral("short")); // and shrinks below it
    EXPECT_EQ(form.field->cursorPosition(), 5);
    form.field->setText(longPath);
    form.other->setFocus(); // tabbing on
    ASSERT_FALSE(form.field->hasFocus());
    EXPECT_EQ(form.field->cursorPosition(), 0);
    EXPECT_LT(form.cursorX(), 16);
}

} // namespace
