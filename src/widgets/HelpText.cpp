#include "HelpText.h"

#include "widgets/Tokens.h"

HelpText::HelpText(const QString& text, QWidget* parent)
    : ToneLabel(text, Tokens::help(), ToneLabel::tertiary(), parent) {
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}
