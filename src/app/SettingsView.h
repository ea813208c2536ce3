#pragma once

#include <QTabWidget>

// The settings window's content: the "General" and "Jamf Pro" tabs, 720 × 520
// points whichever tab is shown. The tab selection is not remembered.
class SettingsView : public QTabWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{720, 520};

    explicit SettingsView(QWidget* parent = nullptr);
};
