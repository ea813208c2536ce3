#pragma once

#include "model/ValueBinding.h"

#include <QWidget>

#include <optional>

class QCheckBox;

// A Boolean key as a check box ("toggle." + title) with an optional help line
// indented under it. Shows the stored Boolean, or `defaultValue` while the key
// holds none; every click writes an explicit Boolean, also one equal to the
// default, and never removes the key.
class ConfigToggle : public QWidget {
    Q_OBJECT
public:
    ConfigToggle(const QString& title, ValueBinding value, bool defaultValue,
                 const std::optional<QString>& help = std::nullopt, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_box; }

private:
    void refresh();

    ValueBinding m_value;
    bool m_default;
    QCheckBox* m_box;
};
