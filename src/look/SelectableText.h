#pragma once

#include "look/ToneLabel.h"

#include <QTextEdit>

// Plain text in a shared-look colour that the user can select and copy, wrapping at
// spaces and, where one word is wider than the line, inside the word: a command with
// a long path takes more lines, never more width than its row offers, and what is
// copied is the text itself, with nothing added to make it break.
class SelectableText : public QTextEdit {
    Q_OBJECT
public:
    SelectableText(const QFont& font, ToneLabel::ColorFor color, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColor();
    ToneLabel::ColorFor m_color;
};
