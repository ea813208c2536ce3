#include "EditorState.h"

namespace {
template <typename T, typename Signal>
void assign(EditorState* state, T& field, const T& value, Signal signal) {
    if (field == value)
        return;
    field = value;
    emit(state->*signal)();
}
} // namespace

EditorState::EditorState(QObject* parent) : QObject(parent) {}

void EditorState::setOpenSetupManagerSection(const QString& key) {
    assign(this, m_openSetupManagerSection, key, &EditorState::openSetupManagerSectionChanged);
}

void EditorState::setOpenChecklistSection(const QString& key) {
    assign(this, m_openChecklistSection, key, &EditorState::openChecklistSectionChanged);
}

void EditorState::setSelectedAction(std::optional<int> index) {
    assign(this, m_selectedAction, index, &EditorState::selectedActionChanged);
}

void EditorState::setSelectedStep(std::optional<int> index) {
    assign(this, m_selectedStep, index, &EditorState::selectedStepChanged);
}

void EditorState::setXmlDomain(Domain domain) {
    assign(this, m_xmlDomain, domain, &EditorState::xmlDomainChanged);
}

void EditorState::setShowPreflight(bool show) {
    assign(this, m_showPreflight, show, &EditorState::showPreflightChanged);
}

void EditorState::clearSelection() {
    setSelectedAction(std::nullopt);
    setSelectedStep(std::nullopt);
}
