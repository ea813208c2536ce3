#pragma once

#include <QWidget>

class Divider;

// One action of a tool page's actions list: its symbol, title, what it does and
// the command it runs (shown as text only, never run from here), with the
// action's control at the end. Rows stand directly on each other; every row but
// the last draws a divider under it.
class ActionRow : public QWidget {
    Q_OBJECT
public:
    ActionRow(const QString& symbol, const QString& title, const QString& detail, const QString& command,
              bool isLast, QWidget* trailing, QWidget* parent = nullptr);

    QWidget* trailing() const { return m_trailing; }
    bool hasDivider() const { return m_divider != nullptr; }

private:
    QWidget* m_trailing;
    Divider* m_divider = nullptr;
};
