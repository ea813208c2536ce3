#pragma once

#include <QAbstractButton>
#include <QWidget>

class ImageView;

// The tools window's toolbar: the path switcher, the title (with the logo
// while a tool is open), the search field that opens the palette (Ctrl+K) and
// the scratchpad button with the number of kept outputs.
class ToolkitToolbar : public QWidget {
    Q_OBJECT
public:
    explicit ToolkitToolbar(QWidget* parent = nullptr);

    // The window's path switcher, made and connected by whoever makes the window; it
    // stands first in the row. Given once.
    void setPathSwitcher(QWidget* switcher);
    QWidget* pathSwitcher() const { return m_switcher; }
    void setShowLogo(bool show);
    // No count while nothing is kept.
    void setScratchCount(int count);
    int scratchCount() const { return m_count; }

signals:
    void searchRequested();
    void scratchpadToggled();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class SearchField;
    class ScratchButton;

    QWidget* m_switcher = nullptr;
    ImageView* m_logo;
    SearchField* m_search;
    ScratchButton* m_scratchpad;
    int m_count = 0;
};
