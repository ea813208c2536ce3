#pragma once

#include "LookupState.h"

#include "look/LookButton.h"

#include <QPointer>

class LookupPopup;
class QScrollArea;
class QVBoxLayout;

// A small "Browse …" button that opens a popover over one list of the Jamf Pro look-ups.
// The popover is built on the first opening; each opening fetches the list unless it is
// loaded or loading; the popover shows the list's failure, a spinner, or the rows the
// subclass fills in. When the list changes under an open popover (a server switch) the
// new server's list is fetched. The popover lives as long as the button.
class JamfBrowseButton : public LookButton {
    Q_OBJECT
public:
    ~JamfBrowseButton() override;

    // Opens the popover and asks for the list.
    void open();
    LookupPopup* popup() const { return m_popup; }

protected:
    struct Popover {
        QString title;
        QString name;       // the popover's objectName
        QString reloadName; // its reload button's
        int width;
    };
    JamfBrowseButton(const QString& text, Popover popover, QWidget* parent);

    // The list's state, as the popover shows it.
    virtual LookupKind listKind() const = 0;
    virtual QString listFailure() const = 0;
    virtual void load(bool force) = 0;
    // Puts the subclass's parts into the new popover.
    virtual void fillPopup(LookupPopup& popup) = 0;
    // Brings the rows up to date with the loaded list.
    virtual void showRows() = 0;

    // To be connected to the list's change signal.
    void listChanged();
    // Shows the list's present state in the popover, if it was built.
    void refreshPopup();

    // A scroll area for the rows, at most `cap` points high, in `column`; its rows' column.
    QVBoxLayout* addRows(QVBoxLayout* column, int spacing, int cap);
    // The rows' area grows with the rows up to its cap.
    void fitRows();

private:
    Popover m_popover;
    QPointer<LookupPopup> m_popup;
    QScrollArea* m_scroll = nullptr;
    int m_cap = 0;
};
