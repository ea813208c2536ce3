#pragma once

#include "AppEntry.h"
#include "AppLoginRule.h"
#include "Grant.h"
#include "ManualLoginRule.h"
#include "NotifSettings.h"
#include "PayloadBuilderKind.h"
#include "PayloadBuilderOutputFormat.h"

#include "model/ConfigDict.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

// Everything the payload builder page holds, and what is computed from it. The
// per-app maps are keyed by AppEntry::id and outlive the app's removal from the
// list: every builder walks the app list, so such entries reach no payload.
struct PayloadBuilderState {
    using Kind = PayloadBuilder::Kind;
    using OutputFormat = PayloadBuilder::OutputFormat;

    struct BuiltPayload {
        QString name;
        QString type;
        QString slug;
        ConfigDict content;
        friend bool operator==(const BuiltPayload&, const BuiltPayload&) = default;
    };

    Kind kind = Kind::pppc;
    OutputFormat format = OutputFormat::profile;
    QList<AppEntry> apps;
    QHash<QString, QMap<QString, Grant>> grants; // app id -> service key -> grant
    QHash<QString, AppLoginRule> loginRules;     // app id -> rule
    QList<ManualLoginRule> manualRules;
    QHash<QString, NotifSettings> notif;            // app id -> settings
    QHash<QString, QMap<QString, QString>> privacy; // app id -> privacy key -> value
    QString justification = QStringLiteral("Your IT team needs this so the app works as expected.");
    QString legacyURL;

    // The payload of the current kind, or none when there is nothing to build.
    std::optional<BuiltPayload> built() const;
    // The payload of the app-settings privacy declaration.
    std::optional<QVariantMap> privacyPayload() const;
    // Activation first, then the privacy declaration (PPPC only), then the legacy
    // profile declaration; empty when there is nothing to activate.
    QList<QVariantMap> declarations() const;
    QVariantList blueprintComponents() const;
    // "PPPC-2025-06-30.mobileconfig", "LoginItems-declarations-2025-06-30.json"
    QString fileName(const QDate& today) const;
    QString fileName() const; // today in the local time zone
    // Why the declaration output is empty, for the output box.
    QString declarationHint() const;

private:
    std::optional<BuiltPayload> builtPPPC() const;
    std::optional<BuiltPayload> builtLoginItems() const;
    std::optional<BuiltPayload> builtNotifications() const;
};
