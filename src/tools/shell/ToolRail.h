#pragma once

#include "Tool.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The narrow column beside an open tool's page: "All tools", the pinned tools,
// the recent other tools and, fixed at the bottom, the search button. It shows
// the lists it is given as they are; the open tool's entry is highlighted.
class ToolRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int railWidth = 68;

    ToolRail(Tool current, const QList<Tool>& favorites, const QList<Tool>& recents,
             QWidget* parent = nullptr);

    Tool current() const { return m_current; }
    // Rebuilds the entries for a new open tool or new lists.
    void setEntries(Tool current, const QList<Tool>& favorites, const QList<Tool>& recents);

signals:
    void galleryRequested();
    void openRequested(Tool tool);
    void searchRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* entry(const QString& symbol, const QString& label, bool tinted, bool selected, const QString& id,
                   const QString& help);
    void addCaption(const QString& text);
    void addDivider();

    Tool m_current;
    QWidget* m_list;
    QVBoxLayout* m_entries;
};
