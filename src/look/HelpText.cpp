#include "look/HelpText.h"

#include "look/Tokens.h"

HelpText::HelpText(const QString& text, QWidget* parent)
    : ToneLabel(text, Tokens::help(), ToneLabel::tertiary(), parent) {
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}
