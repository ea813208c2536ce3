#pragma once

#include "LookupState.h"
#include "PickerContext.h"

#include "look/LookButton.h"

#include "LookupPopup.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

class LookButton;
class QCheckBox;
class QScrollArea;
class QVBoxLayout;
class ToneLabel;

// "Browse Departments…" or "Browse Buildings…": a popover of the active Jamf Pro
// server's names with one checkbox each, from which the ticked ones are added in one
// step to a list the owner keeps. Names already in that list show ticked and cannot
// change. Ticks not yet added stay while the button lives.
class JamfNamesBrowseButton : public LookButton {
    Q_OBJECT
public:
    enum class Kind { departments, buildings };

    JamfNamesBrowseButton(const PickerContext& context, Kind kind, QWidget* parent = nullptr);
    ~JamfNamesBrowseButton() override;

    // "Departments" or "Buildings".
    static QString title(Kind kind);
    // The names already in the owner's list.
    void setExisting(const QStringList& names);
    const QStringList& existing() const { return m_existing; }
    const QSet<QString>& picked() const { return m_picked; }

    // Opens the popover and asks for the list (fetched unless loaded or loading).
    void open();
    LookupPopup* popup() const { return m_popup; }
    // Ticks every loaded name that is not already in the owner's list.
    void selectAll();
    // Hands on the ticked names in list order, then empties the ticks and closes.
    void add();

signals:
    void added(const QStringList& names);

private:
    const LookupState<QStringList>& list() const;
    void load(bool force);
    void refreshPopup();
    void rebuildNames();
    void refreshTicks();

    PickerContext m_context;
    Kind m_kind;
    QStringList m_existing;
    QSet<QString> m_picked;
    QPointer<LookupPopup> m_popup;
    ToneLabel* m_emptyText = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_names = nullptr;
    LookButton* m_add = nullptr;
    QStringList m_shown; // the names the checkboxes were built from
    QList<QCheckBox*> m_boxes;
};
