#pragma once

#include "tools/blueprint/ProfileToBlueprintState.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QWidget>

#include <memory>

class ConfirmButton;
class QCheckBox;
class LookButton;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class ToneLabel;

// The content of the card "3. Create the blueprint": its name, the device
// groups it targets, the action, and the buttons that run it and delete the
// blueprint it made.
class BlueprintRunCard : public QWidget {
    Q_OBJECT
public:
    explicit BlueprintRunCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent = nullptr);

    static QString buttonTitle(ProfileToBlueprintState::Action action);
    static QString buttonTip(ProfileToBlueprintState::Action action);

private:
    void sync();

    std::shared_ptr<ProfileToBlueprintState> m_state;
    QLineEdit* m_name;
    LookButton* m_loadGroups;
    QWidget* m_groupList;
    QComboBox* m_action;
    QWidget* m_buttons;
    LookButton* m_run;
    ConfirmButton* m_unscope;
    ConfirmButton* m_delete;
    ToneLabel* m_hint;
    std::unique_ptr<BlueprintKit::GroupBoxes> m_groupBoxes;
    QString m_actionsShown;
};
