#include "PaletteAssistantHeader.h"

#include "ToolAssistant.h"

#include "look/BusySpinner.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>

namespace {

QColor systemPurple(bool dark) {
    return Tokens::purple(dark);
}

} // namespace

PaletteAssistantHeader::PaletteAssistantHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("palette.assistant"));
    auto* headerRow = new QHBoxLayout(this);
    headerRow->setContentsMargins(10, 8, 10, 8);
    headerRow->setSpacing(6);
    headerRow->addWidget(new SymbolView(QStringLiteral("sparkles"), 12, &systemPurple, this));
    m_text = new ToneLabel(QString(), Tokens::system(11), ToneLabel::secondary(), this);
    m_text->setObjectName(QStringLiteral("palette.assistant.text"));
    headerRow->addWidget(m_text);
    m_spinner = new BusySpinner(11, this);
    headerRow->addWidget(m_spinner);
    headerRow->addStretch(1);
}

QFont PaletteAssistantHeader::eyebrowFont() {
    QFont font = Tokens::eyebrow();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

void PaletteAssistantHeader::present(const ToolAssistant& assistant, bool opensWhenAnswered) {
    const ToolAssistant::State& state = assistant.state();
    QString text;
    QFont font = Tokens::system(11);
    switch (state.kind) {
    case ToolAssistant::State::thinking:
        text = opensWhenAnswered
                   ? QStringLiteral("Asking Apple Intelligence… opening its top pick when it answers")
                   : QStringLiteral("Asking Apple Intelligence… press Return to open its top pick");
        break;
    case ToolAssistant::State::answered:
        text = QStringLiteral("SUGGESTED BY APPLE INTELLIGENCE");
        font = eyebrowFont();
        break;
    case ToolAssistant::State::failed:
        text = state.message;
        break;
    case ToolAssistant::State::idle:
        text = assistant.unavailableReason().value_or(
            QStringLiteral("Describe the problem; Apple Intelligence will suggest tools."));
        break;
    }
    m_text->setFont(font);
    m_text->setText(text);
    m_spinner->setVisible(state.kind == ToolAssistant::State::thinking);
}
