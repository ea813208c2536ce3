/*
 * Gives a wrapping label the help look and a size policy in which height follows width and the
 * hint is the least height.
 */
#include "look/HelpText.h"

#include "look/Tokens.h"

HelpText::HelpText(const QString& text, QWidget* parent)
    : WrappingLabel(text, Tokens::help(), ToneLabel::tertiary(), parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}
