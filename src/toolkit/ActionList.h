#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// A tool page's actions list: one ActionRow per action in the given order, standing
// directly on each other, every row but the last with its divider. Disabling the list
// disables every action's control at once.
class ActionList : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString symbol;
        QString title;
        QString detail;
        QString command; // shown as text only, never run from here
        QWidget* control;
    };

    explicit ActionList(const QList<Action>& actions, QWidget* parent = nullptr);
};
