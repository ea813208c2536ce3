#include "tools/shell/WelcomeView.h"

#include "look/LookButton.h"

#include "ShellPrinters.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WelcomeViewTest, OffShowsTheStepsAndButtonsOnSaysAllSet) {
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("TCC.db"));
    WelcomeView view{FullDiskAccess(probe)};
    view.show();
    auto* status = view.findChild<QLabel*>(QStringLiteral("welcome.status"));
    auto* done = view.findChild<LookButton*>(QStringLiteral("welcome.done"));
    auto* open = view.findChild<LookButton*>(QStringLiteral("welcome.openSettings"));
    auto* again = view.findChild<LookButton*>(QStringLiteral("welcome.checkAgain"));
    EXPECT_EQ(status->text(), QStringLiteral("Full Disk Access is off."));
    EXPECT_EQ(done->text(), QStringLiteral("Skip for Now"));
    EXPECT_EQ(done->style(), LookButton::Style::bordered);
    EXPECT_TRUE(done->isDefault());
    EXPECT_TRUE(open->isVisible());
    QSignalSpy settings(&view, &WelcomeView::openSettingsRequested);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(settings.count(), 1);
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("Full Disk Access is off.")); // still off

    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("Full Disk Access is on. You're all set."));
    EXPECT_EQ(done->text(), QStringLiteral("Get Started"));
    EXPECT_EQ(done->style(), LookButton::Style::prominent);
    EXPECT_FALSE(open->isVisible());
    EXPECT_EQ(view.width(), 620);

    // Return closes it in either state.
    QSignalSpy finished(&view, &QDialog::finished);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
}

TEST(WelcomeViewTest, ComingBackToTheApplicationChecksAgain) {
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("TCC.db"));
    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    WelcomeView view{FullDiskAccess(probe)};
    EXPECT_TRUE(view.isGranted());
    QFile::remove(probe);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(view.isGranted());
}

TEST(WelcomeViewTest, WhereThePermissionDoesNotExistNothingIsAskedFor) {
    QTemporaryDir dir;
    const FullDiskAccess absent(dir.filePath(QStringLiteral("no-such-folder/TCC.db")));
    ASSERT_FALSE(absent.applies());
    WelcomeView view{absent};
    view.show();
    auto* status = view.findChild<QLabel*>(QStringLiteral("welcome.status"));
    EXPECT_EQ(status->text(), QStringLiteral("Nothing to turn on here. You're all set."));
    EXPECT_FALSE(view.findChild<LookButton*>(QStringLiteral("welcome.openSettings"))->isVisible());
    EXPECT_FALSE(view.findChild<LookButton*>(QStringLiteral("welcome.checkAgain"))->isVisible());
    auto* done = view.findChild<LookButton*>(QStringLiteral("welcome.done"));
    EXPECT_EQ(done->text(), QStringLiteral("Get Started"));
    QStringList shown;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("Full Disk Access is off.")));
    EXPECT_FALSE(shown.join(u'|').contains(QStringLiteral("Login Items")));
    EXPECT_TRUE(shown.contains(QStringLiteral("No setup step on this computer")) ||
                shown.join(u'|').contains(QStringLiteral("NO SETUP STEP"), Qt::CaseInsensitive));
    EXPECT_TRUE(FullDiskAccess(dir.filePath(QStringLiteral("TCC.db"))).applies());
}

} // namespace
