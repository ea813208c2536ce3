#pragma once

#include "platform/FullDiskAccess.h"

#include <QDialog>

class LookButton;
class QLabel;
class SymbolView;

// The welcome sheet of the tools window: how the tools work, and the one setup
// step, Full Disk Access, checked afresh when the sheet is made, on "Check
// Again" and whenever the application becomes active again. It changes
// nothing on the Mac; opening System Settings is asked of its owner.
class WelcomeView : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeView(FullDiskAccess access, QWidget* parent = nullptr);

    bool isGranted() const { return m_granted; }
    // Reads the permission again and shows what it found.
    void recheck();

signals:
    // "Open Full Disk Access Settings": System Settings at FullDiskAccess::settingsURL().
    void openSettingsRequested();

private:
    void refresh();

    FullDiskAccess m_access;
    bool m_applies;
    bool m_granted;
    SymbolView* m_statusIcon;
    QLabel* m_statusText;
    QWidget* m_fix;
    LookButton* m_done;
};
