#pragma once

#include "editor/pickers/PickerContext.h"
#include "model/DictBinding.h"

#include "model/Domain.h"
#include "model/KeySpec.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class FieldChrome;
class QPushButton;
class QVBoxLayout;
class SpecDisclosure;

// The entries of a keyed dictionary: one group per entry name, in stored
// order, each with a remove button and a form over the value fields; an add
// row names a new entry ("keyedDict.new." + key, "keyedDict.add." + key).
// Entry names are keys, never path text: "com.example.app" or ".." is one entry.
class KeyedDictForm : public QWidget {
    Q_OBJECT
public:
    KeyedDictForm(const KeySpec& spec, const KeySpecList& valueSpec, DictBinding root, QStringList path,
                  Domain domain, const PickerContext& pickers, QWidget* parent = nullptr);

    QStringList childKeys() const;
    SpecDisclosure* entry(const QString& name) const { return m_groups.value(name); }
    FieldChrome* nameField() const { return m_name; }
    QPushButton* addButton() const { return m_add; }
    void add();

private:
    void refresh();
    void updateAddEnabled();
    QString trimmedName() const;

    KeySpec m_spec;
    KeySpecList m_valueSpec;
    DictBinding m_root;
    QStringList m_path;
    Domain m_domain;
    PickerContext m_pickers;
    QVBoxLayout* m_entries;
    QMap<QString, SpecDisclosure*> m_groups;
    FieldChrome* m_name;
    QPushButton* m_add;
};
