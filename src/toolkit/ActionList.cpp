#include "toolkit/ActionList.h"

#include "toolkit/ActionRow.h"

#include <QVBoxLayout>

ActionList::ActionList(const QList<Action>& actions, QWidget* parent) : QWidget(parent) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        rows->addWidget(new ActionRow(action.symbol, action.title, action.detail, action.command,
                                      i == actions.size() - 1, action.control));
    }
}
