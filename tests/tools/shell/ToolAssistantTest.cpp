#include "tools/shell/ToolAssistant.h"

#include "tools/shell/ToolAsk.h"
#include "tools/shell/ToolPicks.h"

#include "../../support/AwaitTask.h"
#include "../../support/ScriptedLanguageModel.h"
#include "ShellPrinters.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using State = ToolAssistant::State;
using Availability = LanguageModel::Availability;

const QString question = QStringLiteral("my mac keeps dropping off the wireless network");

TEST(ToolAskTest, PlainLanguageNeedsTwoWordsAndNoToolTitle) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"kerberos", false},
        {"  kerberos\t", false},
        {"", false},
        {"why is the disk full", true},
        {"open filevault tools please", false},
        {"my FILEVAULT TOOLS page", false},
        {"show me your id now", false},
        {"users can’t log in", false}, // holds the title "Users"
        {"login keeps failing", true},
        {"who can't sign in", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolAsk::isPlainLanguage(QString::fromUtf8(c.text)), c.plain) << c.text;
}

TEST(ToolAskTest, ToolsFromIdsKeepsFirstOccurrencesOfRealIds) {
    EXPECT_EQ(ToolAsk::tools({}), QList<Tool>());
    EXPECT_EQ(ToolAsk::tools({QStringLiteral("PSSO"), QStringLiteral("Users")}), QList<Tool>());
    EXPECT_EQ(ToolAsk::tools({QStringLiteral("nope"), QStringLiteral("psso"), QStringLiteral("users"),
                              QStringLiteral("psso")}),
              (QList<Tool>{Tool::psso, Tool::users}));
}

TEST(ToolAskTest, CatalogueAndInstructionsAsTheModelReadsThem) {
    const QStringList lines = ToolAsk::catalog().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines.first(),
              QStringLiteral("showMeYourID: Show Me Your ID. Drop an app to get its Bundle ID, Team ID "
                             "and code signature. Use it when: You need an app's Bundle ID or Team ID "
                             "for a profile, a Jamf policy or an allow list."));
    EXPECT_FALSE(ToolAsk::catalog().endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(ToolAsk::instructions().startsWith(
        QStringLiteral("You help a Mac support technician pick tools from the Tessellon. The technician "
                       "describes a problem")));
    EXPECT_TRUE(ToolAsk::instructions().endsWith(
        QStringLiteral("Only choose ids from the list.\n\nTools:\n") + ToolAsk::catalog()));
}

TEST(ToolAskTest, SchemaBindsOneToThreePicksOfKnownIds) {
    const GenerationSchema schema = ToolPicks::schema();
    EXPECT_EQ(schema.description,
              QStringLiteral("Tools from the Tessellon that fit the technician's problem"));
    ASSERT_EQ(schema.properties.size(), 1);
    EXPECT_EQ(schema.properties[0].name, QStringLiteral("picks"));
    EXPECT_EQ(schema.properties[0].count, (std::pair{1, 3}));
    ASSERT_EQ(schema.definitions.size(), 1u);
    const GenerationSchema& pick = schema.definitions[0];
    ASSERT_EQ(pick.properties.size(), 2);
    EXPECT_EQ(pick.properties[0].anyOf.size(), 25);
    EXPECT_EQ(pick.properties[0].anyOf.first(), QStringLiteral("showMeYourID"));
    EXPECT_EQ(pick.properties[1].description, QStringLiteral("Why this tool fits, in one short sentence"));
    const ToolPicks answer{{{QStringLiteral("psso"), QStringLiteral("Because.")}}};
    EXPECT_EQ(ToolPicks::fromContent(answer.content()), answer);
    EXPECT_EQ(ToolPicks::fromContent(QJsonObject{{QStringLiteral("picks"), 3}}), std::nullopt);
}

TEST(ToolAssistantTest, UnavailableReasonsOneSentenceEach) {
    const struct {
        Availability availability;
        const char* reason;
    } cases[] = {
        {Availability::available, nullptr},
        {Availability::systemTooOld, "Plain-language search needs macOS 27. Search matches words instead."},
        {Availability::deviceNotEligible,
         "This Mac can't run Apple Intelligence, so search matches words instead."},
        {Availability::appleIntelligenceNotEnabled,
         "Turn on Apple Intelligence in System Settings to search in plain language."},
        {Availability::modelNotReady,
         "Apple Intelligence is still downloading. Search matches words until it's ready."},
        {Availability::unavailable,
         "Apple Intelligence isn't available right now, so search matches words instead."},
    };
    ScriptedLanguageModel model;
    for (const auto& c : cases) {
        model.setAvailability(c.availability);
        EXPECT_EQ(ToolAssistant::unavailableReason(model),
                  c.reason ? std::optional(QString::fromUtf8(c.reason)) : std::nullopt);
    }
    // This build's own model is the last case.
    EXPECT_EQ(
        ToolAssistant::unavailableReason(LanguageModel::system()),
        QStringLiteral("Apple Intelligence isn't available right now, so search matches words instead."));
}

TEST(ToolAssistantTest, AnswerBecomesSuggestionsAndAFreshSessionWaits) {
    ScriptedLanguageModel model;
    ToolAssistant assistant(model);
    assistant.prepare();
    assistant.prepare(); // one session is enough
    EXPECT_EQ(model.sessionsMade, 1);
    EXPECT_EQ(model.prewarmed, QStringList{QStringLiteral("Technician: ")});
    EXPECT_EQ(model.lastInstructions, ToolAsk::instructions());

    QCoro::Task<void> asking = assistant.ask(question + QStringLiteral("  \n"));
    EXPECT_EQ(assistant.state().kind, State::thinking);
    EXPECT_FALSE(assistant.isWarm()); // the warm session took the question
    ASSERT_EQ(model.questions.size(), 1);
    EXPECT_EQ(model.questions[0]->prompt, QStringLiteral("Technician: ") + question);
    EXPECT_TRUE(model.questions[0]->includeSchemaInPrompt);
    EXPECT_EQ(model.questions[0]->schema, ToolPicks::schema());

    // A stray id and a repeated tool: one suggestion, with its first reason.
    model.answer(0, ScriptedLanguageModel::picks(
                        {{"notATool", "x"}, {"wifiRoamTest", "Logs a walk."}, {"wifiRoamTest", "Again."}}));
    await(std::move(asking));
    EXPECT_EQ(assistant.state(), State::answeredWith({{Tool::wifiRoamTest, QStringLiteral("Logs a walk.")}}));
    EXPECT_TRUE(assistant.isWarm());
    EXPECT_EQ(model.sessionsMade, 2);

    // The same question again, spaces aside, asks nothing.
    await(assistant.ask(QStringLiteral("  ") + question));
    EXPECT_EQ(model.questions.size(), 1);
    EXPECT_EQ(assistant.state().kind, State::answered);
}

TEST(ToolAssistantTest, SearchTermsAndAnUnavailableModelStayIdleWithoutAsking) {
    ScriptedLanguageModel model;
    ToolAssistant assistant(model);
    for (const char* text : {"kerberos", "the filevault tools", ""}) {
        await(assistant.ask(QString::fromUtf8(text)));
        EXPECT_EQ(assistant.state(), State()) << text;
    }
    model.setAvailability(Availability::appleIntelligenceNotEnabled);
    assistant.prepare();
    await(assistant.ask(question));
    EXPECT_EQ(assistant.asked(), question);
    EXPECT_EQ(assistant.state(), State());
    EXPECT_TRUE(model.questions.isEmpty());
    EXPECT_EQ(model.sessionsMade, 0);
}

TEST(ToolAssistantTest, FailureShowsTheReasonAndRefillsTheSession) {
    ScriptedLanguageModel model;
    ToolAssistant assistant(model);
    QCoro::Task<void> asking = assistant.ask(question);
    model.fail(0, QStringLiteral("The model is busy."));
    await(std::move(asking));
    EXPECT_EQ(assistant.state(),
              State::failedWith(QStringLiteral("Couldn't ask Apple Intelligence: The model is busy.")));
    EXPECT_TRUE(assistant.isWarm());
}

TEST(ToolAssistantTest, TheLastQuestionWinsWhateverOrderAnswersArrive) {
    ScriptedLanguageModel model;
    ToolAssistant assistant(model);
    const QString second = QStringLiteral("cannot reach the management server");
    QCoro::Task<void> first = assistant.ask(question);
    QCoro::Task<void> later = assistant.ask(second);
    ASSERT_EQ(model.questions.size(), 2);

    model.answer(1, ScriptedLanguageModel::picks({{"networkCheck", "Probes the server."}}));
    await(std::move(later));
    EXPECT_EQ(assistant.state(),
              State::answeredWith({{Tool::networkCheck, QStringLiteral("Probes the server.")}}));
    // The first question's answer comes back last and is dropped; so is a failure.
    model.answer(0, ScriptedLanguageModel::picks({{"wifiRoamTest", "Logs a walk."}}));
    await(std::move(first));
    EXPECT_EQ(assistant.state().suggestions.first().tool, Tool::networkCheck);

    // Back to the start: the answer still on its way is dropped, and the same
    // question may be asked again.
    QCoro::Task<void> third = assistant.ask(question);
    assistant.reset();
    EXPECT_EQ(assistant.state(), State());
    EXPECT_TRUE(assistant.asked().isEmpty());
    model.fail(2, QStringLiteral("late"));
    await(std::move(third));
    EXPECT_EQ(assistant.state(), State());
    QCoro::Task<void> again = assistant.ask(question);
    EXPECT_EQ(model.questions.size(), 4);
    model.answer(3, ScriptedLanguageModel::picks({}));
    await(std::move(again));
    EXPECT_EQ(assistant.state(), State::answeredWith({}));
}

TEST(ToolAssistantTest, AnAnswerAfterTheAssistantIsGoneTouchesNothing) {
    ScriptedLanguageModel model;
    auto* assistant = new ToolAssistant(model);
    QCoro::Task<void> asking = assistant->ask(question);
    delete assistant;
    model.answer(0, ScriptedLanguageModel::picks({{"psso", "Registration."}}));
    await(std::move(asking));
    ScriptedLanguageModel::settle();
    EXPECT_EQ(model.sessionsMade, 1); // no session made for a next question
}

} // namespace
