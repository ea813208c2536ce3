#pragma once

#include "look/Card.h"

#include <QHash>

class PayloadBuilderModel;
class QComboBox;
class QLabel;
class QLineEdit;

// The privacy-consent declaration card of the PPPC declaration output: the
// organisation's reason shown in the prompt, and for the chosen app a value per
// key of the declarative privacy setting.
class PrivacyConsentCard : public Card {
    Q_OBJECT
public:
    explicit PrivacyConsentCard(PayloadBuilderModel& model, QWidget* parent = nullptr);

    // How a stored privacy value reads in its picker.
    static QString valueTitle(const QString& value);

private:
    void syncSelected();

    PayloadBuilderModel& m_model;
    QLineEdit* m_justification;
    QLabel* m_heading;
    QWidget* m_rows;
    QLabel* m_warning;
    QHash<QString, QComboBox*> m_values; // privacy key -> picker
};
