#pragma once

#include "toolkit/ToolPage.h"

#include <QVariantList>

class LegacyDeclarationCard;
class LoginItemsCard;
class NotificationSettingsCard;
class OutputBox;
class PayloadAppsCard;
class PayloadBuilderModel;
class PrivacyConsentCard;
class PrivacyPermissionsCard;
class SegmentedPicker;

// The Payload Builder tool: PPPC, managed login-item or notification payloads for
// the apps dropped, chosen or typed in, shown as a .mobileconfig profile or as
// declarations, for copying, saving or sending to Jamf as a blueprint.
class PayloadBuilderPage : public ToolPage {
    Q_OBJECT
public:
    explicit PayloadBuilderPage(const ToolContext& context, QWidget* parent = nullptr);
    ~PayloadBuilderPage() override;

    PayloadBuilderModel& model() const { return *m_model; }
    // The card that sends the blueprint components to Jamf, placed last on the page;
    // it follows sendInputsChanged.
    void setSendCard(QWidget* card);

signals:
    // The blueprint components of the current payload and the proposed blueprint name.
    void sendInputsChanged(const QVariantList& components, const QString& defaultName);

private:
    void syncKind();
    void syncFormat();
    void syncOutput();

    std::unique_ptr<PayloadBuilderModel> m_model;
    SegmentedPicker* m_kind;
    SegmentedPicker* m_format;
    PayloadAppsCard* m_apps;
    PrivacyPermissionsCard* m_pppc;
    LoginItemsCard* m_login;
    NotificationSettingsCard* m_notifications;
    PrivacyConsentCard* m_consent;
    LegacyDeclarationCard* m_legacy;
    OutputBox* m_output;
    QWidget* m_sendCard = nullptr;
};
