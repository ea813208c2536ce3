#pragma once

#include "look/Card.h"
#include "tools/profile_helpers/AppEntry.h"

#include <QList>
#include <QStringList>

class PayloadBuilderModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

// The managed login-items card: per listed app whether it gets a rule, the rule's
// kind and whether it also requires the app's Team ID; then the rules added by
// hand (launch daemon labels and so on) and "Add Rule".
class LoginItemsCard : public Card {
    Q_OBJECT
public:
    explicit LoginItemsCard(PayloadBuilderModel& model, QWidget* parent = nullptr);

private:
    void syncApps();
    void syncManualRules();
    QStringList manualRuleIDs() const;
    // Shows the stored values in the rows as they are, without rebuilding them.
    void syncValues();

    struct AppRow {
        QString id;
        bool hasTeam;
        QCheckBox* enabled;
        QComboBox* kind;
        QCheckBox* team;
    };
    struct RuleRow {
        QString id;
        QComboBox* kind;
        QLineEdit* value;
        QLineEdit* comment;
    };

    PayloadBuilderModel& m_model;
    QList<AppRow> m_appRowControls;
    QList<RuleRow> m_ruleRowControls;
    QVBoxLayout* m_appRows;
    QVBoxLayout* m_manualRows;
    // The apps and the manual rules the rows were built for.
    QList<AppEntry> m_shownApps;
    QStringList m_shownRuleIDs;
};
