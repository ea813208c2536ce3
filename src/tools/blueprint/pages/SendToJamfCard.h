#pragma once

#include "look/Card.h"
#include "tools/blueprint/SendToJamfState.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QVariantList>

#include <memory>

class ConfirmButton;
class LookButton;
class PlatformConnection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class ToneLabel;

// The card with which the payload builder sends what it built to Jamf as a
// blueprint. Two faces: the Platform API connection's setup, shown while the
// connection is incomplete or being edited, and the send face; the status of
// the last operation stands under either.
class SendToJamfCard : public Card {
    Q_OBJECT
public:
    // `connection` is the program's one Platform API connection.
    explicit SendToJamfCard(PlatformConnection& connection, QWidget* parent = nullptr);

    SendToJamfState& state() const { return *m_state; }

    // "Region EU, environment " and the first 8 characters of the environment ID, with
    // "…" only when the ID was longer.
    static QString connectionSummary(const QString& region, const QString& environmentID);

public slots:
    // The host's blueprint components and the blueprint name it suggests.
    void setInputs(const QVariantList& components, const QString& defaultName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSetup();
    QWidget* buildSendFace();
    void sync();

    std::shared_ptr<SendToJamfState> m_state;

    QWidget* m_setup;
    QComboBox* m_region;
    QLineEdit* m_clientID;
    QLineEdit* m_secret;
    QLineEdit* m_environmentID;
    LookButton* m_cancel;

    QWidget* m_sendFace;
    ToneLabel* m_connectionLine;
    QLineEdit* m_name;
    QLineEdit* m_pasted;
    QWidget* m_groupList;
    QCheckBox* m_deploy;
    LookButton* m_send;
    ConfirmButton* m_delete;
    ToneLabel* m_empty;

    ToneLabel* m_status;
    std::unique_ptr<BlueprintKit::GroupBoxes> m_groupBoxes;
};
