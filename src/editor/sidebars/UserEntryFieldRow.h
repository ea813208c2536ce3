#pragma once

#include "model/DictBinding.h"

#include <QWidget>

class ProjectModel;
struct PickerContext;
class StringListEditor;
class ToggleSwitch;

// One prompt field of the user-entry screen ("userEntry." + key): a switch
// ("userEntry.toggle." + key) that asks for it or not, and while on, its
// label, placeholder, default, validation and options. A field stored as a
// plain string is read as its default and becomes a dictionary on the first
// edit; an emptied dictionary stays (the field stays on).
class UserEntryFieldRow : public QWidget {
    Q_OBJECT
public:
    UserEntryFieldRow(ProjectModel& model, const QString& key, const QString& name,
                      const PickerContext& pickers, QWidget* parent = nullptr);

    // Any value stored at the field's path.
    bool isAsked() const;
    // The field's settings as the row reads them, and how it stores them.
    const DictBinding& fieldDict() const { return m_fieldDict; }
    // The options after adding names picked from Jamf Pro (new ones, in order, at the end).
    static QStringList withNames(const QStringList& options, const QStringList& picked);

private:
    void refresh();

    QString m_key;
    ValueBinding m_value;
    DictBinding m_fieldDict;
    ToggleSwitch* m_toggle;
    QWidget* m_panel;
    StringListEditor* m_options;
};
