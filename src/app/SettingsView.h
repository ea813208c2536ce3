#pragma once

#include <QTabWidget>

class JamfProConnections;

// The settings window's content: the "General" and "Jamf Pro" tabs, 720 × 520
// points whichever tab is shown. The tab selection is not remembered.
class SettingsView : public QTabWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{720, 520};

    // The Jamf Pro tab edits `connections`, their secrets in the store's vault.
    explicit SettingsView(JamfProConnections& connections, QWidget* parent = nullptr);
};
