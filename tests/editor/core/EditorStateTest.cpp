/*
 * Pins the editor's view state as independent fields: their starting values, a change signal for
 * each that fires only when the value differs, and a clearSelection() that resets the two
 * selections alone. Spies are connected before the first setter, so their counts cover the whole
 * test.
 */
#include "editor/core/EditorState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(EditorState, StartsWithTheWindowsInitialView) {
    EditorState state;
    EXPECT_EQ(state.openSetupManagerSection(), "actions");
    EXPECT_EQ(state.openChecklistSection(), "steps");
    EXPECT_EQ(state.selectedAction(), std::nullopt);
    EXPECT_EQ(state.selectedStep(), std::nullopt);
    EXPECT_EQ(state.xmlDomain(), Domain::setupChecklist);
    EXPECT_FALSE(state.showPreflight());
}

TEST(EditorState, NotifiesOnlyTheFieldThatReallyChanged) {
    EditorState state;
    QSignalSpy manager(&state, &EditorState::openSetupManagerSectionChanged);
    QSignalSpy checklist(&state, &EditorState::openChecklistSectionChanged);
    QSignalSpy action(&state, &EditorState::selectedActionChanged);
    QSignalSpy step(&state, &EditorState::selectedStepChanged);
    QSignalSpy domain(&state, &EditorState::xmlDomainChanged);
    QSignalSpy sheet(&state, &EditorState::showPreflightChanged);

    // The values already held: nobody hears of it.
    state.setOpenSetupManagerSection(QStringLiteral("actions"));
    state.setOpenChecklistSection(QStringLiteral("steps"));
    state.setSelectedAction(std::nullopt);
    state.setSelectedStep(std::nullopt);
    state.setXmlDomain(Domain::setupChecklist);
    state.setShowPreflight(false);
    // All six are checked, so a setter that raised another field's signal would show too.
    for (QSignalSpy* spy : {&manager, &checklist, &action, &step, &domain, &sheet})
        EXPECT_EQ(spy->count(), 0);

    state.setOpenSetupManagerSection(QString()); // every section closed
    // A check for a zero index instead of an empty optional would miss this change. The repeated
    // call below must add nothing, which leaves the count at 1.
    state.setSelectedAction(0);                  // index 0 differs from none
    state.setSelectedAction(0);
    state.setXmlDomain(Domain::welcome);
    state.setShowPreflight(true);
    EXPECT_EQ(manager.count(), 1);
    EXPECT_EQ(state.openSetupManagerSection(), "");
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(domain.count(), 1);
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_EQ(checklist.count(), 0);
    EXPECT_EQ(step.count(), 0);
}

TEST(EditorState, ClearSelectionTouchesOnlyTheSelections) {
    EditorState state;
    QSignalSpy action(&state, &EditorState::selectedActionChanged);
    QSignalSpy step(&state, &EditorState::selectedStepChanged);
    state.clearSelection();
    // Counts cannot be negative, so a sum of 0 means neither signal fired.
    EXPECT_EQ(action.count() + step.count(), 0);

    state.setSelectedAction(2);
    state.setSelectedStep(4);
    // These three are moved off their starting values, so a clearSelection() that reset them would
    // be noticed.
    state.setOpenChecklistSection(QStringLiteral("welcome"));
    state.setXmlDomain(Domain::welcome);
    state.setShowPreflight(true);
    state.clearSelection();
    EXPECT_EQ(state.selectedAction(), std::nullopt);
    EXPECT_EQ(state.selectedStep(), std::nullopt);
    // One signal for setting the index and one for clearing it.
    EXPECT_EQ(action.count(), 2);
    EXPECT_EQ(step.count(), 2);
    EXPECT_EQ(state.openChecklistSection(), "welcome");
    EXPECT_EQ(state.xmlDomain(), Domain::welcome);
    EXPECT_TRUE(state.showPreflight());
}
