#pragma once

#include <QFont>
#include <QWidget>

class QLabel;
class ToolAssistant;

// The line above the palette's list while the query reads as plain language: what
// the tool assistant is doing (asking, its picks, why it failed or can't be asked),
// with a spinner while it thinks.
class PaletteAssistantHeader : public QWidget {
    Q_OBJECT
public:
    explicit PaletteAssistantHeader(QWidget* parent);

    // `opensWhenAnswered`: Return was pressed while it thinks.
    void present(const ToolAssistant& assistant, bool opensWhenAnswered);

    // The small capitals of the palette's section titles.
    static QFont eyebrowFont();

private:
    QLabel* m_text;
    QWidget* m_spinner;
};
