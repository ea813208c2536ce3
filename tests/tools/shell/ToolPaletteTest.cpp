#include "tools/shell/ToolPalette.h"
#include "tools/shell/ToolAssistant.h"
#include "tools/shell/ToolFinder.h"

#include "model/Scheduler.h"
#include "support/ManualScheduler.h"

#include "../../support/ScriptedLanguageModel.h"
#include "ShellPrinters.h"

#include <QCursor>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString question = QStringLiteral("my mac keeps dropping off the wireless network");

class ToolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        palette = std::make_unique<ToolPalette>(favorites, model);
        palette->resize(900, 700);
        QObject::connect(palette.get(), &ToolPalette::openRequested,
                         [this](Tool tool) { opened.append(tool); });
        QObject::connect(palette.get(), &ToolPalette::closeRequested, [this] { ++closed; });
    }
    void TearDown() override { model.failUnanswered(); }

    void type(const QString& text) { palette->field()->setText(text); }
    void key(Qt::Key k) { QTest::keyClick(palette->field(), k); }
    QString header() const {
        auto* label = palette->findChild<QLabel*>(QStringLiteral("palette.assistant.text"));
        return label && !palette->findChild<QWidget*>(QStringLiteral("palette.assistant"))->isHidden()
                   ? label->text()
                   : QString();
    }

    ManualScheduler scheduler;
    ScriptedLanguageModel model;
    const QList<Tool> favorites{Tool::logCollector, Tool::psso};
    std::unique_ptr<ToolPalette> palette;
    QList<Tool> opened;
    int closed = 0;
};

TEST_F(ToolPaletteTest, ListHeightFollowsTheRowCountRule) {
    const struct {
        int suggestions, rows;
        bool plain;
        int height;
    } cases[] = {
        {0, 25, false, 440}, {0, 1, false, 57}, {2, 6, true, 378},
        {0, 0, false, 57},   {0, 0, true, 97},  {3, 3, true, 259},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolPalette::listHeight(c.suggestions, c.rows, c.plain), c.height)
            << c.suggestions << " " << c.rows << " " << c.plain;
    // As the palette itself computes it.
    EXPECT_EQ(palette->listHeight(), 440);
    type(QStringLiteral("kerberos"));
    EXPECT_EQ(palette->listHeight(), 57);
}

TEST_F(ToolPaletteTest, ArrowsStopAtTheEndsReturnOpensEscapeCloses) {
    EXPECT_EQ(palette->results().size(), 25);
    EXPECT_EQ(palette->results().first(), Tool::logCollector); // favourites first
    EXPECT_EQ(palette->selected(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(palette->selected(), 0);
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(palette->selected(), 24);
    EXPECT_EQ(palette->field()->text(), QString()); // the keys never reach the field
    key(Qt::Key_Return);
    EXPECT_EQ(opened, QList<Tool>{palette->results().last()});
    key(Qt::Key_Escape);
    EXPECT_EQ(closed, 1);

    // Typing puts the highlight back on the first match, which is highlighted.
    type(QStringLiteral("reset"));
    EXPECT_EQ(palette->selected(), 0);
    auto* row = palette->findChild<QWidget*>(QStringLiteral("palette.resets"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isHidden());
}

TEST_F(ToolPaletteTest, NoMatchShowsTheEmptyLineAndReturnDoesNothing) {
    type(QStringLiteral("zzqx"));
    EXPECT_TRUE(palette->results().isEmpty());
    EXPECT_FALSE(palette->findChild<QWidget*>(QStringLiteral("palette.empty"))->isHidden());
    key(Qt::Key_Down);
    EXPECT_EQ(palette->selected(), -1);
    key(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ToolPaletteTest, APlainLanguageQuestionWaitsForTypingToPauseThenPutsPicksOnTop) {
    palette->assistant().prepare();
    type(question.left(20));
    type(question);
    EXPECT_EQ(palette->selected(), -1); // the assistant will be asked: nothing highlighted
    EXPECT_EQ(header(), QStringLiteral("Describe the problem; Apple Intelligence will suggest tools."));
    EXPECT_TRUE(model.questions.isEmpty());
    // Only the last text is asked, after its pause (the first run is void).
    EXPECT_EQ(scheduler.delays(), (QList<int>{150, 450, 450}));
    scheduler.runPending();
    ASSERT_EQ(model.questions.size(), 1);
    EXPECT_EQ(model.questions[0]->prompt, QStringLiteral("Technician: ") + question);
    EXPECT_EQ(header(), QStringLiteral("Asking Apple Intelligence… press Return to open its top pick"));

    model.answer(0, ScriptedLanguageModel::picks(
                        {{"wifiRoamTest", "Logs a walk."}, {"networkCheck", "Probes the hosts."}}));
    ScriptedLanguageModel::settle();
    EXPECT_EQ(header(), QStringLiteral("SUGGESTED BY APPLE INTELLIGENCE"));
    const QList<Tool> rows = palette->results();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0], Tool::wifiRoamTest);
    EXPECT_EQ(rows[1], Tool::networkCheck);
    EXPECT_EQ(rows.count(Tool::networkCheck), 1); // not again among the other matches
    EXPECT_EQ(palette->selected(), 0);
    EXPECT_EQ(palette->findChild<QWidget*>(QStringLiteral("palette.otherMatches"))->isHidden(),
              rows.size() == 2);

    // Back to a search term: the picks and the header go at once.
    type(QStringLiteral("kerberos"));
    EXPECT_EQ(header(), QString());
    EXPECT_EQ(palette->results(), ToolFinder::results(QStringLiteral("kerberos"), favorites));
}

TEST_F(ToolPaletteTest, ReturnWhileThinkingOpensTheTopPickWhenItAnswers) {
    type(question);
    scheduler.runPending();
    key(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(palette->opensWhenAnswered());
    EXPECT_EQ(header(), QStringLiteral("Asking Apple Intelligence… opening its top pick when it answers"));
    model.answer(0, ScriptedLanguageModel::picks({{"wifiRoamTest", "Logs a walk."}}));
    ScriptedLanguageModel::settle();
    EXPECT_EQ(opened, QList<Tool>{Tool::wifiRoamTest});
}

TEST_F(ToolPaletteTest, AnEmptyAnswerOpensNothingAndTheArmStaysForTheNextAnswer) {
    type(question);
    scheduler.runPending();
    key(Qt::Key_Return);
    model.answer(0, ScriptedLanguageModel::picks({}));
    ScriptedLanguageModel::settle();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(palette->selected(), 0);
    EXPECT_TRUE(palette->opensWhenAnswered());
    type(QStringLiteral("cannot reach the management server"));
    scheduler.runPending();
    model.answer(1, ScriptedLanguageModel::picks({{"networkCheck", "Probes the server."}}));
    ScriptedLanguageModel::settle();
    EXPECT_EQ(opened, QList<Tool>{Tool::networkCheck});
}

TEST_F(ToolPaletteTest, DownWhileThinkingHighlightsTheFirstMatchForReturn) {
    type(QStringLiteral("my firewall blocks the push port"));
    scheduler.runPending();
    ASSERT_EQ(palette->assistant().state().kind, ToolAssistant::State::thinking);
    key(Qt::Key_Down);
    EXPECT_EQ(palette->selected(), 0);
    key(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), palette->results().first());
}

TEST_F(ToolPaletteTest, WithoutTheModelAQuestionIsAPlainSearch) {
    model.setAvailability(LanguageModel::Availability::unavailable);
    type(QStringLiteral("why is the firewall on"));
    EXPECT_EQ(palette->selected(), 0);
    EXPECT_EQ(
        header(),
        QStringLiteral("Apple Intelligence isn't available right now, so search matches words instead."));
    scheduler.runPending();
    EXPECT_TRUE(model.questions.isEmpty());
    key(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), palette->results().first());
}

TEST_F(ToolPaletteTest, APointerThatStayedStillHighlightsNothing) {
    type(QStringLiteral("jamf"));
    const QPoint still = QCursor::pos();
    palette->pointerOverRow(2, still);
    EXPECT_EQ(palette->selected(), 0);
    palette->pointerOverRow(2, still + QPoint(0, 3));
    EXPECT_EQ(palette->selected(), 2);
    // A click on a row opens its tool.
    auto* row =
        palette->findChild<QWidget*>(QStringLiteral("palette.") + palette->results().at(1).rawValue());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(opened, QList<Tool>{palette->results().at(1)});
}

TEST_F(ToolPaletteTest, ClosingThePaletteDropsItsPendingQuestionAndAnswer) {
    type(question);
    scheduler.runPending();
    ASSERT_EQ(model.questions.size(), 1);
    type(question + QStringLiteral(" again"));
    palette.reset(); // closed before the pause ran out and while the first answer is out
    EXPECT_EQ(scheduler.runPending(), 0);
    model.answer(0, ScriptedLanguageModel::picks({{"psso", "Registration."}}));
    ScriptedLanguageModel::settle();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(model.questions.size(), 1);
}

} // namespace
