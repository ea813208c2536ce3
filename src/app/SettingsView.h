#pragma once

#include <QTabWidget>

class JamfProConnections;
class SecretVault;

// The settings window's content: the "General" and "Jamf Pro" tabs, 720 × 520
// points whichever tab is shown. The tab selection is not remembered.
class SettingsView : public QTabWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{720, 520};

    // The Jamf Pro tab edits `connections`, their secrets in `vault`.
    SettingsView(JamfProConnections& connections, SecretVault& vault, QWidget* parent = nullptr);
};
