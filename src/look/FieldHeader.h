#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class Eyebrow;
class ToneLabel;

// The title row above a field: the title as an eyebrow (upper case), then,
// when given, the note directly after it in the help font, tertiary colour.
class FieldHeader : public QWidget {
    Q_OBJECT
public:
    FieldHeader(const QString& title, const std::optional<QString>& note, QWidget* parent = nullptr);

    // The note shown, or none; callers whose note follows the value change it.
    std::optional<QString> note() const;
    void setNote(const std::optional<QString>& note);
    Eyebrow* titleLabel() const { return m_title; }

private:
    Eyebrow* m_title;
    ToneLabel* m_note;
};
