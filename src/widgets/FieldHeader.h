#pragma once

#include <QWidget>

class Eyebrow;
class ToneLabel;

// The title row of a field: the title as an eyebrow, and an optional note right
// after it in the help font and the tertiary colour.
class FieldHeader : public QWidget {
    Q_OBJECT
public:
    explicit FieldHeader(const QString& title, const QString& note = QString(), QWidget* parent = nullptr);

    void setNote(const QString& note);
    Eyebrow* titleLabel() const { return m_title; }
    ToneLabel* noteLabel() const { return m_note; }

private:
    Eyebrow* m_title;
    ToneLabel* m_note;
};
