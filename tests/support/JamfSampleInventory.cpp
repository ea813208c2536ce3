#include "JamfSampleInventory.h"

#include "support/IconTestImages.h"
#include "support/JamfProStubServer.h"
#include "support/PlatformStubServer.h"

#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <memory>
#include <tuple>

namespace {

QByteArray toJSON(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Jamf Pro's own error answer for a record it does not have.
StubResponse notFound(const QString& id) {
    return StubResponse::json(toJSON({{"httpStatus", 404},
                                      {"errors", QJsonArray{QJsonObject{{"code", "INVALID_ID"},
                                                                        {"description", "Resource not found"},
                                                                        {"id", id},
                                                                        {"field", QJsonValue()}}}}}),
                              404);
}

struct Computer {
    QString id;
    QString name;
    QString serial;
    QString model;
    QString modelIdentifier;
    QString macOS;
    QString build;
    QString user;
    QString realname;
    QString lastContact;
    QString recoveryKey;                 // empty: none escrowed
    QList<QPair<QString, QString>> laps; // user name, password (the first is the MDM-made admin)
    QStringList groups;
    QStringList profiles;

    QString managementId() const { return QStringLiteral("0d2b6c1e-55aa-4f2e-9c61-00000000000") + id; }

    QJsonObject general() const {
        return {{"name", name},
                {"lastContact", lastContact},
                {"reportDate", lastContact},
                {"managementId", managementId()},
                {"enrollmentMethod", "Automated Device Enrollment"},
                {"enrolledViaAutomatedDeviceEnrollment", true},
                {"userApprovedMdm", true},
                {"supervised", true},
                {"mdmProfileExpiration", "2028-03-01T09:00:00Z"},
                {"jamfBinaryVersion", "11.20.0-t1761128100"}};
    }
    QJsonObject hardware() const {
        return {{"serialNumber", serial}, {"model", model}, {"modelIdentifier", modelIdentifier}};
    }
    QJsonObject detail() const {
        QJsonArray groupList;
        for (const QString& g : groups)
            groupList.append(QJsonObject{{"groupName", g}, {"smartGroup", true}});
        QJsonArray profileList;
        for (const QString& p : profiles)
            profileList.append(QJsonObject{{"displayName", p}});
        return {{"id", id},
                {"udid", QStringLiteral("5F1C2D3E-0000-4000-8000-00000000000") + id},
                {"general", general()},
                {"hardware", hardware()},
                {"operatingSystem", QJsonObject{{"name", "macOS"},
                                                {"version", macOS},
                                                {"build", build},
                                                {"fileVault2Status",
                                                 recoveryKey.isEmpty() ? "NOT_ENCRYPTED" : "ALL_ENCRYPTED"}}},
                {"security", QJsonObject{{"sipStatus", "ENABLED"},
                                         {"firewallEnabled", true},
                                         {"bootstrapTokenEscrowedStatus", "ESCROWED"}}},
                {"userAndLocation", QJsonObject{{"username", user}, {"realname", realname}}},
                {"diskEncryption", QJsonObject{{"fileVault2Enabled", !recoveryKey.isEmpty()}}},
                {"groupMemberships", groupList},
                {"configurationProfiles", profileList}};
    }
};

QList<Computer> computers() {
    return {
        {"1",
         "Lab-MBP-01",
         "C02ZK1ABMD6T",
         "MacBook Pro (14-inch, 2023)",
         "Mac14,9",
         "15.6.1",
         "24G90",
         "asha",
         "Asha Patel",
         "2026-12-30T16:42:10.512Z",
         "K7QW-3XPD-9MNE-4RTY-ZB2C-HJ5L",
         {{"ladmin", "Tulip-Harbor-42"}, {"jamfmgmt", "qX7!vR2#pL9s"}},
         {"All Managed Macs", "FileVault On", "Lab"},
         {"Wi-Fi Lab", "Privacy Preferences"}},
        {"2",
         "Lab-MBA-02",
         "FVFH31XYQ6L4",
         "MacBook Air (13-inch, M2, 2022)",
         "Mac14,2",
         "15.5",
         "24F74",
         "ben",
         "Ben Okafor",
         "2026-12-29T08:03:55Z",
         "",
         {{"ladmin", "Copper-Meadow-17"}},
         {"All Managed Macs", "Lab"},
         {"Wi-Fi Lab"}},
        {"3",
         "Studio-iMac-03",
         "C02FK0QJQ6X1",
         "iMac (24-inch, 2021)",
         "iMac21,1",
         "14.7.2",
         "23H311",
         "",
         "",
         "2026-11-02T12:00:00Z",
         "2PXE-7HGT-KD4M-Q9WA-8ZCN-RL3F",
         {},
         {"All Managed Macs"},
         {}},
    };
}

// The term of the lookup's filter: general.name=="*term*",hardware.serialNumber=="*term*".
QString filterTerm(const QString& filter) {
    static const QRegularExpression term(QStringLiteral(R"re(^general\.name=="\*(.*)\*",hardware)re"));
    const QRegularExpressionMatch m = term.match(filter);
    return m.hasMatch() ? m.captured(1).replace(QLatin1Char('*'), QString()) : QString();
}

QByteArray png(const QColor& colour, const QString& letter) {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 48, 48);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(140);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    painter.end();
    return IconTestImages::encoded(image, "png");
}

QString classicPayloads(const QString& innerDicts) {
    QString plist = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                   "<key>PayloadContent</key><array>") +
                    innerDicts + QStringLiteral("</array></dict></plist>");
    return plist.toHtmlEscaped();
}

struct ClassicProfile {
    QString id;
    QString name;
    QString payloads; // payload dictionaries of the plist
    QString scope;
};

QString classicDetail(const ClassicProfile& p) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><os_x_configuration_profile><general><id>") +
           p.id + QStringLiteral("</id><name>") + p.name.toHtmlEscaped() +
           QStringLiteral("</name><payloads>") + classicPayloads(p.payloads) +
           QStringLiteral("</payloads></general><scope>") + p.scope +
           QStringLiteral("</scope></os_x_configuration_profile>");
}

} // namespace

namespace JamfSampleInventory {

void fill(JamfProStubServer& server) {
    JamfProStubServer* s = &server;
    const auto refused = [] { return StubResponse::json(R"({"httpStatus":401,"errors":[]})", 401); };

    server.lists["departments"] = QJsonArray{QJsonObject{{"id", "1"}, {"name", "Engineering"}},
                                             QJsonObject{{"id", "2"}, {"name", "Design"}},
                                             QJsonObject{{"id", "3"}, {"name", "Finance"}}};
    server.lists["buildings"] = QJsonArray{QJsonObject{{"id", "1"}, {"name", "Harbour House"}},
                                           QJsonObject{{"id", "2"}, {"name", "North Campus"}}};
    const QList<std::tuple<QString, QColor, QString>> icons{{"Chrome.png", QColor("#1A73E8"), "C"},
                                                            {"Slack.png", QColor("#4A154B"), "S"},
                                                            {"Zoom.png", QColor("#0B5CFF"), "Z"}};
    for (const auto& [name, colour, letter] : icons)
        server.icons.insert(server.nextIconID++, {name, "image/png", png(colour, letter)});

    const auto title = [&](const QString& id, const QString& name, const QString& bundle, const QString& by,
                           int icon) {
        return QJsonObject{{"id", id},
                           {"titleName", name},
                           {"bundleId", bundle},
                           {"publisher", by},
                           {"iconUrl", server.iconURL(icon)}};
    };
    server.lists["app-installers/titles"] =
        QJsonArray{title("0a1", "Google Chrome", "com.google.Chrome", "Google", 1),
                   title("0a2", "Slack", "com.tinyspeck.slackmacgap", "Slack Technologies", 2),
                   title("0a3", "Zoom", "us.zoom.xos", "Zoom", 3)};

    server.policies = QJsonArray{QJsonObject{{"id", 1}, {"name", "Install Chrome"}},
                                 QJsonObject{{"id", 2}, {"name", "Install Slack"}},
                                 QJsonObject{{"id", 3}, {"name", "Update Inventory"}}};
    server.policyGeneral["1"] = {{"name", "Install Chrome"}, {"enabled", true}, {"trigger_other", "chrome"}};
    server.policyGeneral["2"] = {{"name", "Install Slack"}, {"enabled", false}, {"trigger_other", "slack"}};
    server.policyGeneral["3"] = {{"name", "Update Inventory"}, {"enabled", true}, {"trigger_other", ""}};

    const QList<Computer> all = computers();
    server.route("GET", "/api/v4/computers-inventory", [s, all, refused](const StubRequest& r) {
        if (!s->authorised(r))
            return refused();
        const QString term = filterTerm(r.queryItem(QStringLiteral("filter")));
        QJsonArray results;
        for (const Computer& c : all)
            if (term.isEmpty() || c.name.contains(term, Qt::CaseInsensitive) ||
                c.serial.contains(term, Qt::CaseInsensitive))
                results.append(
                    QJsonObject{{"id", c.id}, {"general", c.general()}, {"hardware", c.hardware()}});
        return StubResponse::json(toJSON({{"totalCount", results.size()}, {"results", results}}));
    });
    server.routePrefix("GET", "/api/v4/computers-inventory-detail/", [s, all, refused](const StubRequest& r) {
        if (!s->authorised(r))
            return refused();
        const QString id = QUrl::fromPercentEncoding(r.path().split('/').value(4));
        for (const Computer& c : all)
            if (c.id == id)
                return StubResponse::json(toJSON(c.detail()));
        return notFound(id);
    });
    server.routePrefix("GET", "/api/v4/computers-inventory/", [s, all, refused](const StubRequest& r) {
        if (!s->authorised(r))
            return refused();
        const QList<QByteArray> parts =
            r.path().split('/'); // "", api, v4, computers-inventory, id, filevault
        if (parts.size() != 6 || parts[5] != "filevault")
            return StubResponse::text("404 page not found", 404);
        const QString id = QUrl::fromPercentEncoding(parts[4]);
        for (const Computer& c : all) {
            if (c.id != id || c.recoveryKey.isEmpty())
                continue;
            return StubResponse::json(toJSON(
                {{"computerId", c.id},
                 {"name", c.name},
                 {"personalRecoveryKey", c.recoveryKey},
                 {"individualRecoveryKeyValidityStatus", "VALID"},
                 {"personalRecoveryKeyType", "Personal"},
                 {"bootPartitionEncryptionDetails", QJsonObject{{"partitionName", "Macintosh HD"},
                                                                {"partitionFileVault2State", "ENCRYPTED"},
                                                                {"partitionFileVault2Percent", 100}}}}));
        }
        return notFound(id);
    });
    server.routePrefix("GET", "/api/v2/local-admin-password/", [s, all, refused](const StubRequest& r) {
        if (!s->authorised(r))
            return refused();
        // "", api, v2, local-admin-password, management id, accounts | account, user[, guid], password
        const QList<QByteArray> parts = r.path().split('/');
        const QString managementId = QUrl::fromPercentEncoding(parts.value(4));
        for (const Computer& c : all) {
            if (c.managementId() != managementId)
                continue;
            if (parts.size() == 6 && parts[5] == "accounts") {
                QJsonArray results;
                for (qsizetype i = 0; i < c.laps.size(); ++i)
                    results.append(QJsonObject{{"clientManagementId", managementId},
                                               {"guid", QStringLiteral("9C4E1A70-0000-4000-8000-0000000000%1")
                                                            .arg(i, 2, 10, QLatin1Char('0'))},
                                               {"username", c.laps[i].first},
                                               {"userSource", i == 0 ? "MDM" : "JMF"}});
                return StubResponse::json(toJSON({{"totalCount", results.size()}, {"results", results}}));
            }
            if (parts.size() >= 8 && parts[5] == "account" && parts.last() == "password") {
                const QString user = QUrl::fromPercentEncoding(parts[6]);
                for (const auto& [name, password] : c.laps)
                    if (name == user)
                        return StubResponse::json(toJSON({{"password", password}}));
            }
        }
        return StubResponse::json(R"({"httpStatus":400,"errors":[{"code":"NOT_FOUND","field":"username"}]})",
                                  400);
    });
    server.route("POST", "/api/v2/mdm/blank-push", [s, refused](const StubRequest& r) {
        return s->authorised(r) ? StubResponse::json(R"({"errorUUIDs":[]})") : refused();
    });
    server.routePrefix(
        "POST", "/api/v1/jamf-management-framework/redeploy/", [s, refused](const StubRequest& r) {
            if (!s->authorised(r))
                return refused();
            const QString id = QUrl::fromPercentEncoding(r.path().split('/').value(5));
            return StubResponse::json(
                toJSON({{"deviceId", id},
                        {"commandUuid", "7a3e2c10-5b1d-4e8f-9a60-" + id.rightJustified(12, '0')}}),
                201);
        });
}

void fill(PlatformStubServer& server) {
    PlatformStubServer* s = &server;
    const auto group = [](const QString& id, const QString& name, int members, const QString& type) {
        return QJsonObject{{"id", id},
                           {"name", name},
                           {"memberCount", members},
                           {"deviceType", type},
                           {"groupType", "SMART"}};
    };
    server.deviceGroups =
        QJsonArray{group("3f1c9a2e-0000-4000-8000-000000000001", "All Managed Macs", 3, "COMPUTER"),
                   group("3f1c9a2e-0000-4000-8000-000000000002", "Lab", 2, "COMPUTER"),
                   group("3f1c9a2e-0000-4000-8000-000000000003", "Blueprint Test (empty)", 0, "COMPUTER"),
                   group("3f1c9a2e-0000-4000-8000-000000000004", "Shared iPads", 12, "MOBILE")};

    const QString wifi = QStringLiteral(
        "<dict><key>PayloadType</key><string>com.apple.wifi.managed</string><key>PayloadIdentifier</key>"
        "<string>com.example.wifi.lab</string><key>PayloadUUID</key><string>8E0C1B52-3A1D-4C1E-9F0A-"
        "2B6D0C7E1A01</string><key>PayloadVersion</key><integer>1</integer><key>SSID_STR</key><string>Lab"
        "</string><key>EncryptionType</key><string>WPA2</string><key>AutoJoin</key><true/></dict>");
    const QString privacy = QStringLiteral(
        "<dict><key>PayloadType</key><string>com.apple.TCC.configuration-profile-policy</string>"
        "<key>PayloadIdentifier</key><string>com.example.pppc</string><key>PayloadUUID</key><string>"
        "8E0C1B52-3A1D-4C1E-9F0A-2B6D0C7E1A02</string><key>PayloadVersion</key><integer>1</integer>"
        "<key>Services</key><dict/></dict>");
    auto profiles = std::make_shared<QList<ClassicProfile>>(QList<ClassicProfile>{
        {"10", "Wi-Fi Lab", wifi,
         "<all_computers>false</all_computers><computer_groups><computer_group><id>2</id><name>Lab</name>"
         "</computer_group></computer_groups>"},
        {"11", "Privacy Preferences", privacy, "<all_computers>true</all_computers>"}});

    const auto refused = [] { return StubResponse::json("{}", 401); };
    server.route("GET", "/proclassic/osxconfigurationprofiles", [s, profiles, refused](const StubRequest& r) {
        if (!s->authorised(r))
            return refused();
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><os_x_configuration_profiles>"
                                     "<size>%1</size>")
                          .arg(profiles->size());
        for (const ClassicProfile& p : *profiles)
            xml += QStringLiteral("<os_x_configuration_profile><id>") + p.id + QStringLiteral("</id><name>") +
                   p.name.toHtmlEscaped() + QStringLiteral("</name></os_x_configuration_profile>");
        return StubResponse::text((xml + QStringLiteral("</os_x_configuration_profiles>")).toUtf8(), 200);
    });
    for (const QByteArray& method : {QByteArrayLiteral("GET"), QByteArrayLiteral("PUT")}) {
        server.routePrefix(method, "/proclassic/osxconfigurationprofiles/id/",
                           [s, profiles, refused, method](const StubRequest& r) {
                               if (!s->authorised(r))
                                   return refused();
                               const QString id = QUrl::fromPercentEncoding(r.path().split('/').value(4));
                               for (ClassicProfile& p : *profiles) {
                                   if (p.id != id)
                                       continue;
                                   if (method == "PUT") {
                                       // The unscope body: no one in scope any more.
                                       p.scope = QStringLiteral("<all_computers>false</all_computers>");
                                       return StubResponse::text("<os_x_configuration_profile><id>" +
                                                                     id.toUtf8() +
                                                                     "</id></os_x_configuration_profile>",
                                                                 201);
                                   }
                                   return StubResponse::text(classicDetail(p).toUtf8(), 200);
                               }
                               return StubResponse::text("<html><body>Not Found</body></html>", 404);
                           });
    }
}

} // namespace JamfSampleInventory
