#pragma once

#include "Tool.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QWidget>

class LanguageModel;
class PaletteAssistantHeader;
class PaletteItem;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ToolAssistant;

// The command palette: a search card over a dimmed backdrop. The list follows
// every keystroke (the word search); a problem described in plain words is
// also put to the palette's own tool assistant, whose picks go on top. Arrow
// keys move the highlight, Return opens it, Escape or a click on the backdrop
// closes. Made anew for every showing; keeps nothing and writes nothing.
class ToolPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 580;
    static constexpr int askDelayMs = 450;
    static constexpr int prepareDelayMs = 150;

    ToolPalette(const QList<Tool>& favorites, LanguageModel& model, QWidget* parent = nullptr);
    ~ToolPalette() override;

    // The rows in display order: the assistant's picks, then the other word-search matches.
    QList<Tool> results() const;
    int selected() const { return m_selected; }
    bool opensWhenAnswered() const { return m_openWhenAnswered; }
    ToolAssistant& assistant() const { return *m_assistant; }
    QLineEdit* field() const { return m_field; }
    // The list's height by the row-count rule (not measured).
    int listHeight() const;
    static int listHeight(int suggestions, int rows, bool plainLanguage);

    // The pointer moved onto row `index` at screen position `position`.
    void pointerOverRow(int index, const QPoint& position);

signals:
    void openRequested(Tool tool);
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void queryChanged();
    void askLater();
    void assistantChanged();
    void submit();
    void moveSelection(int step);
    void setSelected(int index);
    void refresh();
    void refreshHeader();
    bool isPlainLanguage() const;
    QList<std::pair<Tool, QString>> suggestions() const;
    void placeCard();

    QList<Tool> m_favorites;
    LanguageModel& m_model;
    ToolAssistant* m_assistant;
    QString m_query;
    int m_selected = 0;
    bool m_openWhenAnswered = false;
    QPoint m_lastMouse;
    quint64 m_askGeneration = 0;

    QWidget* m_card;
    QLineEdit* m_field;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    PaletteAssistantHeader* m_header;
    QLabel* m_empty;
    QLabel* m_otherMatches;
    QHash<Tool, PaletteItem*> m_rows;
};
