#pragma once

#include "editor/pickers/PickerContext.h"
#include "model/ValueBinding.h"

#include "model/Domain.h"
#include "model/KeySpec.h"

#include <QList>
#include <QWidget>

class DashedAddButton;
class QVBoxLayout;
class SpecDisclosure;

// The items of an array of dictionaries: one group per element by position,
// titled "1. " + the item's summary, each with a remove button and a form over
// the item's own dictionary; a dashed button adds an empty item. An emptied
// array removes the key.
class DictArrayForm : public QWidget {
    Q_OBJECT
public:
    DictArrayForm(const KeySpec& spec, const KeySpecList& itemSpec, ValueBinding value, Domain domain,
                  const PickerContext& pickers, QWidget* parent = nullptr);

    int itemCount() const { return int(m_groups.size()); }
    SpecDisclosure* item(int index) const { return m_groups.value(index); }
    DashedAddButton* addButton() const { return m_add; }

    // The first documented text of an item, or "(empty)"; "" for a non-dictionary.
    static QString summary(const ConfigValue& element, const KeySpecList& itemSpec);

private:
    ConfigArray elements() const;
    void write(const ConfigArray& array);
    void refresh();

    KeySpec m_spec;
    KeySpecList m_itemSpec;
    ValueBinding m_value;
    Domain m_domain;
    PickerContext m_pickers;
    QVBoxLayout* m_items;
    QList<SpecDisclosure*> m_groups;
    DashedAddButton* m_add;
};
