#pragma once

#include "tools/profile_helpers/PayloadBuilderKind.h"

#include "look/Card.h"

class PayloadBuilderModel;
class QLabel;
class QLineEdit;

// The legacy-declaration card of the declaration output: the https address where
// the .mobileconfig is hosted, so that a declaration can install it.
class LegacyDeclarationCard : public Card {
    Q_OBJECT
public:
    explicit LegacyDeclarationCard(PayloadBuilderModel& model, QWidget* parent = nullptr);

    // The card's title and explanation for the page's kind.
    static QString titleFor(PayloadBuilder::Kind kind);
    static QString explanationFor(PayloadBuilder::Kind kind);
    // The warning for an address as typed, or empty when it may stand.
    static QString urlWarning(const QString& url);

private:
    void syncKind();

    PayloadBuilderModel& m_model;
    QLabel* m_title;
    QLabel* m_explanation;
    QLineEdit* m_url;
    QLabel* m_warning;
};
