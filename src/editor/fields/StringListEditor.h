#pragma once

#include "model/ValueBinding.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class DashedAddButton;
class FieldHeader;
class QVBoxLayout;

// A key that holds a list of strings, one editable row each: index badge (the
// first row green and marked "default" when `firstIsDefault`), the text
// ("list." + title + "." + row from 0), move buttons when `reorderable`, a
// remove button, and an add button under the rows ("add." + addLabel). Every
// change writes the whole list at once; an empty list removes the key. With
// `draggable`, a handle ("list." + title + ".handle." + row) drags a row onto
// another row of the same editor.
//
// Rows are kept and updated in place as the value changes, so typing in a row
// keeps its focus and cursor.
class StringListEditor : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString placeholder{};
        bool mono = false;
        bool reorderable = true;
        QString addLabel = QStringLiteral("+ Add");
        bool firstIsDefault = false;
        std::optional<QString> help{};
        std::optional<QString> note{};
        bool draggable = false;
    };

    StringListEditor(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);

    FieldHeader* header() const { return m_header; }
    DashedAddButton* addButton() const { return m_add; }
    int rowCount() const { return int(m_rows.size()); }
    // Callers whose note follows the list (the options' "first = default").
    void setNote(const std::optional<QString>& note);
    const QString& dragToken() const { return m_token; }

    // The drop rule: the item at `from` lands at index `to`; anything out of
    // range, or from == to, leaves the list as it is.
    static QStringList moved(const QStringList& list, int from, int to);
    // Whether a dropped text is a drag of this editor, and of which row.
    std::optional<int> dragSource(const QString& dropped) const;
    // A drop of `dropped` onto row `to`: false (refused, nothing written) unless
    // it is this editor's own drag and the editor is draggable.
    bool drop(const QString& dropped, int to);

private:
    class Row;
    QStringList items() const;
    void write(const QStringList& list);
    void replaceAt(int index, const QString& text);
    void removeAt(int index);
    void swapWithNext(int index);
    void refresh();
    void setDropTarget(std::optional<int> row);

    QString m_title;
    ValueBinding m_value;
    Options m_options;
    QString m_token;
    std::optional<int> m_dropTarget;
    FieldHeader* m_header;
    QVBoxLayout* m_rowsLayout;
    QList<Row*> m_rows;
    DashedAddButton* m_add;
};
