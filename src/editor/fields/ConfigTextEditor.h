#pragma once

#include "model/ValueBinding.h"

#include <QWidget>

#include <optional>

class FieldHeader;
class FieldSurface;
class QPlainTextEdit;

// Several lines of text bound to one key: the title row, a multi-line editor
// `rows` × 18 + 12 points high on the field fill with the placeholder shown
// while it is empty, and an optional help line. Deleting all text removes the
// key; a text editor has no invalid state.
class ConfigTextEditor : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString placeholder{};
        int rows = 3;
        bool mono = false;
        std::optional<QString> help{};
        std::optional<QString> note{};
    };

    ConfigTextEditor(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    FieldHeader* header() const { return m_header; }
    static int heightFor(int rows) { return rows * 18 + 12; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void edited();
    void applyLook();

    QString m_title;
    ValueBinding m_value;
    Options m_options;
    FieldHeader* m_header;
    FieldSurface* m_box;
    QPlainTextEdit* m_editor;
    bool m_refreshing = false;
};
