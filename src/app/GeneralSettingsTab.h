#pragma once

#include <QWidget>

class QLabel;
class ToggleSwitch;

// The "General" tab of the settings window: what the application is, its
// version, and the consent to send crash reports. The switch shows the stored
// answer afresh whenever the tab is shown or the answer changes elsewhere.
class GeneralSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingsTab(QWidget* parent = nullptr);

    // "Version <short> (<build>)", with 0 for each missing or non-text value.
    static QString versionLine();

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void userFlipped(bool on);
    void fitWrappedTexts();

    QLabel* m_version;
    ToggleSwitch* m_crashReports;
    QLabel* m_crashProblem; // why the last choice wasn't kept
};
