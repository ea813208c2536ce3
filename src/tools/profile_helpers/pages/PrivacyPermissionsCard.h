#pragma once

#include "look/Card.h"
#include "tools/profile_helpers/AppEntry.h"

#include <QHash>
#include <QList>

class PayloadBuilderModel;
class QComboBox;
class QLabel;

// The PPPC card: an "App" picker over the listed apps, and for the chosen app one
// grant picker per privacy service, each offering "Not set" and the service's grants.
class PrivacyPermissionsCard : public Card {
    Q_OBJECT
public:
    explicit PrivacyPermissionsCard(PayloadBuilderModel& model, QWidget* parent = nullptr);

private:
    void sync();
    void syncApps();
    void syncSelected();

    PayloadBuilderModel& m_model;
    QLabel* m_empty;
    QWidget* m_body;
    QComboBox* m_app;
    QLabel* m_warning;
    QHash<QString, QComboBox*> m_grants; // service key -> picker
    QList<AppEntry> m_shownApps;         // what the app picker lists
};
