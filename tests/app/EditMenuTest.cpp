#include "AppFixture.h"

#include "app/AppMenus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>

namespace {

class EditMenu : public AppFixture {};

TEST_F(EditMenu, TextCommandsActOnTheFocusedFieldAndAboutIsThere) {
    startApp();
    QMainWindow window;
    QMainWindow* w = &window;
    AppMenus::install(w, *app);
    auto* field = new QLineEdit(QStringLiteral("Lab Macs"));
    w->setCentralWidget(field);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    auto trigger = [w](const char* name) {
        QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    trigger("menu.selectAll");
    EXPECT_EQ(field->selectedText(), QStringLiteral("Lab Macs"));
    trigger("menu.cut");
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Lab Macs"));
    trigger("menu.paste");
    trigger("menu.paste");
    EXPECT_EQ(field->text(), QStringLiteral("Lab MacsLab Macs"));
    trigger("menu.undo");
    EXPECT_EQ(field->text(), QStringLiteral("Lab Macs"));
    trigger("menu.redo");
    EXPECT_EQ(field->text(), QStringLiteral("Lab MacsLab Macs"));

    // A read-only field can be copied from but not changed.
    field->setReadOnly(true);
    trigger("menu.selectAll");
    trigger("menu.cut");
    EXPECT_EQ(field->text(), QStringLiteral("Lab MacsLab Macs"));
    QGuiApplication::clipboard()->clear();
    trigger("menu.copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Lab MacsLab Macs"));

    QAction* about = w->findChild<QAction*>(QStringLiteral("menu.about"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("About Tessellon"));
}

} // namespace
