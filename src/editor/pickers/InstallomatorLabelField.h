#pragma once

#include "PickerContext.h"

#include "catalog_io/InstallomatorLabel.h"
#include "model/DictBinding.h"

#include <QList>
#include <QWidget>

class FieldHeader;
class FieldChrome;
class HelpText;
class QVBoxLayout;

// The Installomator label of a Setup Manager action, typed as free text into its
// "installomator" value ("installomator.label"), with up to 12 matching labels of the
// catalogue offered under the field while it has focus. Picking one (a click, or
// Return for the first) writes the label and, where the user has not set them, the
// action's display name and icon, the icon from Jamf's App Installers when a title
// matches. A label the catalogue does not know stays, flagged by a warning line.
class InstallomatorLabelField : public QWidget {
    Q_OBJECT
public:
    InstallomatorLabelField(const PickerContext& context, DictBinding action, QWidget* parent = nullptr);

    static constexpr qsizetype resultLimit = 12;

    // The action's "installomator" text; empty when absent or not text.
    QString label() const;
    // The labels offered for the text typed last.
    QList<InstallomatorLabel> results() const;
    void pick(const InstallomatorLabel& label);

    bool isListShown() const;
    bool isWarningShown() const;
    QString warningText() const;
    FieldChrome* textField() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildList();

    PickerContext m_context;
    DictBinding m_action;
    QString m_query;
    bool m_showing = false;
    bool m_focused = false;
    FieldChrome* m_text;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    HelpText* m_warning;
    QList<InstallomatorLabel> m_listed; // what the rows were built from
    QString m_listedFor;                // and for which stored label
};
