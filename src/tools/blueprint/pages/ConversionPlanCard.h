#pragma once

#include "tools/blueprint/ProfileToBlueprintState.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class ToneLabel;

// The content of the card "2. What converts": the profile's name and Jamf Pro
// scope, one row per conversion note, and the option to carry deprecated
// privacy grants forward as a declaration.
class ConversionPlanCard : public QWidget {
    Q_OBJECT
public:
    explicit ConversionPlanCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent = nullptr);

    static QString badgeText(ProfileConverter::Note::Kind kind);
    static QColor badgeColor(ProfileConverter::Note::Kind kind);

private:
    void sync();

    std::shared_ptr<ProfileToBlueprintState> m_state;
    ToneLabel* m_name;
    ToneLabel* m_scope;
    QVBoxLayout* m_notes;
    QCheckBox* m_addPrivacy;
    QLineEdit* m_reason;
    QString m_notesShown;
};
