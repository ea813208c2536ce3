#pragma once

#include "model/ValueBinding.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;

// One string out of a fixed list, as a pop-up ("picker." + title). Shows the
// stored string; for a missing key the empty row (when `emptyTitle` is given),
// else `defaultValue`, else the first option, without writing it. Choosing an
// option writes it, also when it is the default; the empty row removes the
// key. A stored string that matches no option is kept until the user chooses.
class ConfigPicker : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString value;
        QString title;
    };
    struct Options {
        std::optional<QString> emptyTitle{};
        std::optional<QString> defaultValue{};
        // The generated forms show the title in their own header row and name
        // the pop-up after the key.
        bool showsTitle = true;
        std::optional<QString> identifier{};
    };

    ConfigPicker(const QString& title, ValueBinding value, QList<Option> options, Options settings,
                 QWidget* parent = nullptr);
    ConfigPicker(const QString& title, ValueBinding value, QList<Option> options, QWidget* parent = nullptr)
        : ConfigPicker(title, std::move(value), std::move(options), Options{}, parent) {}

    QComboBox* comboBox() const { return m_combo; }
    // The value the pop-up shows as chosen ("" for the empty row).
    QString selection() const;
    // Options whose value is shown as their own title.
    static QList<Option> plain(const QStringList& values);

private:
    void refresh();
    void chosen(int index);

    ValueBinding m_value;
    QList<Option> m_options;
    Options m_settings;
    QComboBox* m_combo;
};
