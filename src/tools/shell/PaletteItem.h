#pragma once

#include "Tool.h"

#include <QPoint>
#include <QWidget>

class ElidedLabel;
class SymbolView;
class ToneLabel;

// One tool of the palette's list: its icon, title and blurb (or the assistant's
// reason), and its group; the accent behind it while highlighted.
class PaletteItem : public QWidget {
    Q_OBJECT
public:
    PaletteItem(Tool tool, QWidget* parent);

    Tool tool() const { return m_tool; }
    bool isHighlighted() const { return m_highlighted; }
    QString reason() const;

    // Shows the item as row `index` of the list.
    void present(int index, bool highlighted, const QString& reason);

signals:
    // The pointer is over row `index`, at `position` on the screen.
    void pointerOver(int index, const QPoint& position);
    void clicked(Tool tool);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Tool m_tool;
    int m_index = -1;
    bool m_highlighted = false;
    SymbolView* m_icon;
    ElidedLabel* m_title;
    ElidedLabel* m_blurb;
    ToneLabel* m_reason;
    ToneLabel* m_group;
};
