#pragma once

#include "model/ValueBinding.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QLayout;
class QuickAddPill;
class StringListEditor;

// A key that holds one string or a list of strings, edited as a list and
// stored back in the form it already has (StringOrArray). Under the list, one
// quick-add pill per preset not yet in the list.
class StringOrArrayEditor : public QWidget {
    Q_OBJECT
public:
    struct Preset {
        QString value;
        QString title;
    };
    struct Options {
        QString placeholder{};
        bool mono = false;
        bool firstIsDefault = false;
        std::optional<QString> help{};
        QList<Preset> quickAdd{};
    };

    StringOrArrayEditor(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);

    StringListEditor* list() const { return m_list; }
    // The presets shown as pills now.
    QStringList missingQuickAdds() const;

private:
    void refresh();

    ValueBinding m_value;
    Options m_options;
    StringListEditor* m_list;
    QWidget* m_pills = nullptr;
    QHash<QString, QuickAddPill*> m_pillFor;
};
