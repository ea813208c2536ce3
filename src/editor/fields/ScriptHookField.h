#pragma once

#include "model/ValueBinding.h"

#include <QFrame>

#include <optional>

class ConfigTextEditor;
class FieldChrome;
class QButtonGroup;

// One lifecycle script of a step: its name and key, when it runs, and either
// the script text ("Inline") or the path of a script file ("File path",
// stored as the command exec "<path>"). The mode follows the stored value
// until the user picks one ("scriptHook.mode." + key); picking never writes.
class ScriptHookField : public QFrame {
    Q_OBJECT
public:
    ScriptHookField(const QString& name, const QString& key, const QString& when, ValueBinding value,
                    QWidget* parent = nullptr);

    bool isFile() const;
    void setFileMode(bool file);

    // The path of a value in the file-path form, or none. Backslashes,
    // double quotes, backticks and dollar signs inside the quotes are read
    // back unescaped.
    static std::optional<QString> execPath(const std::optional<QString>& text);
    // The command that runs the file at `path`: the path between double
    // quotes with the four characters the shell still reads there (backslash,
    // double quote, backtick, dollar sign) escaped, so it runs exactly that
    // file; line breaks are dropped.
    static QString execCommand(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    QString m_key;
    ValueBinding m_value;
    std::optional<bool> m_fileMode;
    QButtonGroup* m_mode;
    FieldChrome* m_path;
    ConfigTextEditor* m_inline;
};
