#pragma once

#include "tools/blueprint/ProfileToBlueprintState.h"

#include <QWidget>

#include <memory>

class LookButton;
class QHBoxLayout;
class QProgressBar;
class QVBoxLayout;
class ToneLabel;

// The content of the card "Check all profiles (migration readiness)": checks
// every Jamf Pro profile with temporary blueprints, shows a row per profile with
// its verdict, filters the rows by verdict, saves them as CSV and hands a row's
// profile to the converter.
class ReadinessCard : public QWidget {
    Q_OBJECT
public:
    explicit ReadinessCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent = nullptr);

    static QColor tint(CompatibilityResult::Verdict verdict);
    static bool offersConvert(CompatibilityResult::Verdict verdict);
    static QString checkLabel(const ProfileToBlueprintState& state);

private:
    void sync();
    void rebuildChips();
    void rebuildRows();
    QWidget* resultRow(const CompatibilityResult& result);

    std::shared_ptr<ProfileToBlueprintState> m_state;
    LookButton* m_check;
    QProgressBar* m_progress;
    LookButton* m_save;
    ToneLabel* m_message;
    QHBoxLayout* m_chips;
    QVBoxLayout* m_rows;
    QString m_chipsShown;
    QString m_rowsShown;
};
