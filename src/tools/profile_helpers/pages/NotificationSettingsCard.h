#pragma once

#include "look/Card.h"
#include "tools/profile_helpers/AppEntry.h"

#include <QList>

#include <array>

class PayloadBuilderModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

// The notification settings card: per listed app, five switches (allow, Notification
// Center, Lock Screen, badges, sounds) and the alert style.
class NotificationSettingsCard : public Card {
    Q_OBJECT
public:
    explicit NotificationSettingsCard(PayloadBuilderModel& model, QWidget* parent = nullptr);

private:
    void syncApps();
    // Shows the stored settings in the blocks as they are, without rebuilding them.
    void syncValues();

    struct Block {
        QString id;
        std::array<QCheckBox*, 5> switches;
        QComboBox* alert;
    };

    PayloadBuilderModel& m_model;
    QList<Block> m_blockControls;
    QLabel* m_empty;
    QVBoxLayout* m_blocks;
    QList<AppEntry> m_shownApps; // the apps the blocks were built for
};
