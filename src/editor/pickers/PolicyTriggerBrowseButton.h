#pragma once

#include "JamfBrowseButton.h"
#include "LookupPopup.h"
#include "PickerContext.h"

#include "look/LookButton.h"
#include "services/PolicyTrigger.h"

#include <QList>

class FieldChrome;
class QVBoxLayout;
class ToneLabel;

// "Browse Jamf Pro…" beside a policy action's trigger: a searchable popover of the
// custom triggers in use on the active Jamf Pro server, each with the policies that
// use it and a "disabled" mark when all of them are disabled. Pressing a row hands
// the trigger on and closes the popover; the search text stays for the next opening.
class PolicyTriggerBrowseButton : public JamfBrowseButton {
    Q_OBJECT
public:
    explicit PolicyTriggerBrowseButton(const PickerContext& context, QWidget* parent = nullptr);

    // The entries a search text shows: all for a text of only spaces and tabs, else
    // those whose trigger or any policy name contains it, ignoring case.
    static QList<PolicyTrigger> filtered(const QList<PolicyTrigger>& triggers, const QString& query);

    const QString& query() const { return m_query; }
    // The message under the search field, when one shows.
    QString messageText() const;

signals:
    void picked(const QString& trigger);

protected:
    LookupKind listKind() const override;
    QString listFailure() const override;
    void load(bool force) override;
    void fillPopup(LookupPopup& popup) override;
    void showRows() override { refreshRows(); }

private:
    void refreshRows();

    PickerContext m_context;
    QString m_query;
    FieldChrome* m_search = nullptr;
    ToneLabel* m_message = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<PolicyTrigger> m_built; // the list the rows were made for
    QList<QWidget*> m_rowWidgets;
};
