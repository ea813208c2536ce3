#pragma once

#include "model/ValueBinding.h"

#include <QList>
#include <QString>
#include <QWidget>

class DashedAddButton;
class QVBoxLayout;

// The Dock actions a "dock" step offers ("dockAction", one string or a list;
// the first is preselected): one row per choice with its position, a picker
// ("dockChoice." + 0-based position), move up, move down and remove, and
// "+ Add choice" under them. Every action reads the stored list afresh and
// writes it back in the form it had (StringOrArray); a text outside the known
// choices stays shown and stored until another one is picked in its row.
class DockChoicesEditor : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString value;
        QString title;
    };
    static const QList<Choice>& choices();

    explicit DockChoicesEditor(ValueBinding value, QWidget* parent = nullptr);

    QStringList list() const;
    void pick(int position, const QString& choice);
    void move(int position, int delta);
    void remove(int position);
    void add();

private:
    void write(const QStringList& list);
    void refresh();

    ValueBinding m_value;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
};
