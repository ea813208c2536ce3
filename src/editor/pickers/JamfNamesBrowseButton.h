#pragma once

#include "JamfBrowseButton.h"
#include "LookupPopup.h"
#include "LookupState.h"
#include "PickerContext.h"

#include "LookupPopup.h"
#include "look/LookButton.h"
#include <QPointer>
#include <QSet>
#include <QStringList>

class LookButton;
class QCheckBox;
class QVBoxLayout;
class ToneLabel;

// "Browse Departments…" or "Browse Buildings…": a popover of the active Jamf Pro
// server's names with one checkbox each, from which the ticked ones are added in one
// step to a list the owner keeps. Names already in that list show ticked and cannot
// change. Ticks not yet added stay while the button lives.
class JamfNamesBrowseButton : public JamfBrowseButton {
    Q_OBJECT
public:
    enum class Kind { departments, buildings };

    JamfNamesBrowseButton(const PickerContext& context, Kind kind, QWidget* parent = nullptr);

    // "Departments" or "Buildings".
    static QString title(Kind kind);
    // The names already in the owner's list.
    void setExisting(const QStringList& names);
    const QStringList& existing() const { return m_existing; }
    const QSet<QString>& picked() const { return m_picked; }

    // Ticks every loaded name that is not already in the owner's list.
    void selectAll();
    // Hands on the ticked names in list order, then empties the ticks and closes.
    void add();

signals:
    void added(const QStringList& names);

protected:
    LookupKind listKind() const override { return list().kind; }
    QString listFailure() const override { return list().message; }
    void load(bool force) override;
    void fillPopup(LookupPopup& popup) override;
    void showRows() override;

private:
    const LookupState<QStringList>& list() const;
    void rebuildNames();
    void refreshTicks();

    PickerContext m_context;
    Kind m_kind;
    QStringList m_existing;
    QSet<QString> m_picked;
    ToneLabel* m_emptyText = nullptr;
    QVBoxLayout* m_names = nullptr;
    LookButton* m_add = nullptr;
    QStringList m_shown; // the names the checkboxes were built from
    QList<QCheckBox*> m_boxes;
};
