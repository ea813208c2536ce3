#include "tools/shell/ScratchpadView.h"
#include "tools/shell/Scratchpad.h"

#include "look/ConfirmButton.h"
#include "look/LookButton.h"
#include "model/Scheduler.h"
#include "model/Uuid.h"
#include "support/ManualScheduler.h"

#include "ShellPrinters.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ScratchpadViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pad = std::make_unique<Scratchpad>(dir.filePath(QStringLiteral("Tessellon/Scratchpad.json")));
    }
    void TearDown() override { Uuid::setSource({}); }

    std::unique_ptr<ScratchpadView> panel() { return std::make_unique<ScratchpadView>(*pad); }
    static QList<QWidget*> rows(const ScratchpadView& view) {
        return view.findChildren<QWidget*>(QStringLiteral("scratch.output"));
    }
    static LookButton* button(QWidget* row, const char* name) {
        return row->findChild<LookButton*>(QString::fromLatin1(name));
    }
    QString fileText() const {
        QFile file(pad->filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    ManualScheduler scheduler;
    std::unique_ptr<Scratchpad> pad;
};

TEST_F(ScratchpadViewTest, AnEmptyScratchpadShowsTheHintAndCannotBeCleared) {
    auto view = panel();
    EXPECT_FALSE(view->findChild<QLabel*>(QStringLiteral("scratch.hint"))->isHidden());
    EXPECT_FALSE(view->findChild<ConfirmButton*>(QStringLiteral("scratch.clear"))->isEnabled());
    EXPECT_TRUE(rows(*view).isEmpty());
    auto* notes = view->findChild<QPlainTextEdit*>(QStringLiteral("scratch.notes"));
    EXPECT_EQ(notes->placeholderText(), QStringLiteral("Serials, error text, what you tried…"));
    // Notes alone make it clearable; the hint stays while there are no outputs.
    QTest::keyClicks(notes, QStringLiteral("C02"));
    EXPECT_EQ(pad->notes(), QStringLiteral("C02"));
    EXPECT_TRUE(view->findChild<ConfirmButton*>(QStringLiteral("scratch.clear"))->isEnabled());
    EXPECT_FALSE(view->findChild<QLabel*>(QStringLiteral("scratch.hint"))->isHidden());
}

TEST_F(ScratchpadViewTest, TypingNotesLeavesTheRowsInPlace) {
    pad->add(QStringLiteral("a.txt"), QStringLiteral("Resets"), QStringLiteral("text of A"));
    auto view = panel();
    view->show();
    ASSERT_EQ(rows(*view).size(), 1);
    const QPointer<QWidget> row = rows(*view)[0];
    auto* notes = view->findChild<QPlainTextEdit*>(QStringLiteral("scratch.notes"));
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("C02"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pad->notes(), QStringLiteral("C02"));
    ASSERT_FALSE(row.isNull());
    EXPECT_EQ(rows(*view), QList<QWidget*>{row.data()});
    EXPECT_TRUE(row->isVisible());

    // A new output lays the rows out again, newest first.
    pad->add(QStringLiteral("b.txt"), QStringLiteral("Mac Health"), QStringLiteral("text of B"));
    ASSERT_EQ(rows(*view).size(), 2);
    EXPECT_EQ(rows(*view)[0]->accessibleName(), QStringLiteral("b.txt"));
}

// What is saved while the panel is open shows at once, and the rows already there stay
// in sight: the list is as tall as all its rows.
TEST_F(ScratchpadViewTest, OutputsSavedWhileThePanelIsOpenAreShownWhole) {
    auto view = panel();
    view->resize(view->width(), 700);
    view->show();
    auto* list = view->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    for (int saved = 1; saved <= 3; ++saved) {
        SCOPED_TRACE(saved);
        pad->add(QStringLiteral("report-%1.txt").arg(saved), QStringLiteral("Resets"),
                 QStringLiteral("text"));
        QCoreApplication::processEvents();
        const QList<QWidget*> shown = rows(*view);
        ASSERT_EQ(shown.size(), saved);
        int height = 0;
        for (QWidget* row : shown) {
            EXPECT_TRUE(row->isVisible());
            EXPECT_GT(row->height(), 20);
            // The whole row lies in the list's viewport.
            EXPECT_EQ(row->visibleRegion().boundingRect(), row->rect());
            height += row->height();
        }
        EXPECT_GE(list->height(), height + 6 * (saved - 1));
    }
}

TEST_F(ScratchpadViewTest, CopyMarksOnlyTheLastCopiedRowAndRemoveTakesARow) {
    pad->add(QStringLiteral("a.txt"), QStringLiteral("Resets"), QStringLiteral("text of A"));
    pad->add(QStringLiteral("b.txt"), QStringLiteral("Mac Health"), QStringLiteral("text of B"));
    auto view = panel();
    ASSERT_EQ(rows(*view).size(), 2);
    // Newest first: B, then A.
    QTest::mouseClick(button(rows(*view)[1], "scratch.copy"), Qt::LeftButton);
    QTest::mouseClick(button(rows(*view)[0], "scratch.copy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text of B"));
    EXPECT_EQ(button(rows(*view)[0], "scratch.copy")->toolTip(), QStringLiteral("Copy this output"));
    EXPECT_EQ(view->copiedId(), pad->outputs()[0].id);
    EXPECT_EQ(button(rows(*view)[0], "scratch.copy")->symbol(), QStringLiteral("checkmark"));
    EXPECT_EQ(button(rows(*view)[1], "scratch.copy")->symbol(), QStringLiteral("doc.on.doc"));

    // Removing the copied row takes its mark with it; no other row gains it.
    QTest::mouseClick(button(rows(*view)[0], "scratch.remove"), Qt::LeftButton);
    ASSERT_EQ(rows(*view).size(), 1);
    EXPECT_EQ(pad->outputs().first().name, QStringLiteral("a.txt"));
    EXPECT_EQ(button(rows(*view)[0], "scratch.copy")->symbol(), QStringLiteral("doc.on.doc"));
    EXPECT_FALSE(fileText().contains(QStringLiteral("b.txt")));
    // A tool page keeping an output while the panel is open: it shows at the top at once.
    pad->add(QStringLiteral("c.txt"), QStringLiteral("Resets"), QStringLiteral("text of C"));
    ASSERT_EQ(rows(*view).size(), 2);
    EXPECT_EQ(rows(*view)[0]->accessibleName(), QStringLiteral("c.txt"));
}

TEST_F(ScratchpadViewTest, ClearTakesASecondClickWithinFourSeconds) {
    pad->add(QStringLiteral("a.txt"), QStringLiteral("Resets"), QStringLiteral("text"));
    pad->setNotes(QStringLiteral("serial"));
    auto view = panel();
    auto* clear = view->findChild<ConfirmButton*>(QStringLiteral("scratch.clear"));
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(clear->text(), QStringLiteral("Confirm: Clear"));
    EXPECT_EQ(pad->outputs().size(), 1);
    scheduler.runPending(); // four seconds pass
    EXPECT_EQ(clear->text(), QStringLiteral("Clear"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(pad->outputs().isEmpty());
    EXPECT_TRUE(pad->notes().isEmpty());
    EXPECT_TRUE(view->findChild<QPlainTextEdit*>(QStringLiteral("scratch.notes"))->toPlainText().isEmpty());
    EXPECT_EQ(fileText(), QStringLiteral("{\"notes\":\"\",\"outputs\":[]}"));
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ScratchpadViewTest, AFailedSaveIsShownUntilASaveSucceeds) {
    const QString folder = QFileInfo(pad->filePath()).absolutePath();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    auto view = panel();
    auto* problem = view->findChild<QLabel*>(QStringLiteral("scratch.saveProblem"));
    EXPECT_TRUE(problem->isHidden());
    pad->setNotes(QStringLiteral("serial"));
    EXPECT_FALSE(problem->isHidden());
    EXPECT_TRUE(problem->text().startsWith(QStringLiteral("Couldn't save the Scratchpad: ")));
    EXPECT_GT(problem->text().size(), QStringLiteral("Couldn't save the Scratchpad: ").size());
    ASSERT_TRUE(QFile::remove(folder));
    pad->setNotes(QStringLiteral("serial 2"));
    EXPECT_TRUE(problem->isHidden());
}

} // namespace
