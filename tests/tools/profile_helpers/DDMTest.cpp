#include "tools/profile_helpers/DDM.h"

#include "Golden.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(DDM, PrivacyKeysTable) {
    const auto& keys = DDM::privacyKeys();
    ASSERT_EQ(keys.size(), 7);
    EXPECT_EQ(keys[0], (DDM::PrivacyKey{"Accessibility", "Accessibility", {"None", "Allow"}}));
    EXPECT_EQ(keys[5], (DDM::PrivacyKey{"LocalNetwork", "Local Network", {"None", "Allow"}}));
    EXPECT_EQ(keys[6], (DDM::PrivacyKey{"Location", "Location", {"None", "WhileUsing", "Always"}}));
    for (const auto& key : keys)
        EXPECT_EQ(key.values.first(), "None");
}

TEST(DDM, StableIdentifierIsNameBasedUuid) {
    EXPECT_EQ(DDM::stableIdentifier("abc"), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
    const QRegularExpression shape("^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    for (const QString seed : {"", "brisvale.toolkit.PPPC.activation", "ünïcode", "x"}) {
        const QString id = DDM::stableIdentifier(seed);
        EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        EXPECT_EQ(id, DDM::stableIdentifier(seed));
    }
    EXPECT_NE(DDM::stableIdentifier("a"), DDM::stableIdentifier("b"));
}

TEST(DDM, ServerTokenHashesCompactSortedJsonWithEscapedSlashes) {
    const QVariantMap object{{"b", "https://x/y"}, {"a", 1}};
    EXPECT_EQ(DDM::serverToken(object), sha256Hex(R"({"a":1,"b":"https:\/\/x\/y"})"));
    // Unwritable content still gets a token: that of empty input.
    const QString empty = sha256Hex({});
    EXPECT_EQ(DDM::serverToken(QVariantMap{{"d", QDateTime::currentDateTimeUtc()}}), empty);
    EXPECT_EQ(DDM::serverToken(QVariant(QStringLiteral("text"))), empty);
}

TEST(DDM, DeclarationTokenCoversTypeIdentifierAndPayload) {
    const QVariantMap d = DDM::declaration("com.example", "ID", QVariantMap{{"k", "v"}});
    EXPECT_EQ(d.keys(), (QStringList{"Identifier", "Payload", "ServerToken", "Type"}));
    EXPECT_EQ(d["ServerToken"].toString(),
              sha256Hex(R"({"Identifier":"ID","Payload":{"k":"v"},"Type":"com.example"})"));
    EXPECT_EQ(d, DDM::declaration("com.example", "ID", QVariantMap{{"k", "v"}}));
    EXPECT_NE(d["ServerToken"],
              DDM::declaration("com.example", "ID", QVariantMap{{"k", "w"}})["ServerToken"]);
    EXPECT_NE(d["ServerToken"],
              DDM::declaration("com.example", "ID2", QVariantMap{{"k", "v"}})["ServerToken"]);
    EXPECT_NE(d["ServerToken"], DDM::declaration("com.other", "ID", QVariantMap{{"k", "v"}})["ServerToken"]);
}

TEST(DDM, ActivationListsTextIdentifiersInOrder) {
    const QVariantMap a = DDM::declaration("t", "A", {});
    const QVariantMap b = DDM::declaration("t", "B", {});
    const QVariantMap numeric{{"Identifier", 7}};
    const QVariantMap act = DDM::activation({b, numeric, QVariantMap{}, a}, "seed");
    EXPECT_EQ(act["Type"], "com.apple.activation.simple");
    EXPECT_EQ(act["Identifier"], DDM::stableIdentifier("seed.activation"));
    EXPECT_EQ(act["Payload"].toMap()["StandardConfigurations"].toList(), (QVariantList{"B", "A"}));

    for (const QList<QVariantMap>& none : {QList<QVariantMap>{}, QList<QVariantMap>{numeric}}) {
        const QVariant list = DDM::activation(none, "seed")["Payload"].toMap()["StandardConfigurations"];
        EXPECT_EQ(list.typeId(), QMetaType::QVariantList);
        EXPECT_TRUE(list.toList().isEmpty());
    }
}

TEST(DDM, LegacyAcceptsOnlyHttpsWithHost) {
    const auto accepted = DDM::legacy("  HTTPS://Example.com/Path/P.mobileconfig\n", "seed");
    ASSERT_TRUE(accepted);
    EXPECT_EQ((*accepted)["Type"], "com.apple.configuration.legacy");
    EXPECT_EQ((*accepted)["Identifier"], DDM::stableIdentifier("seed"));
    EXPECT_NE((*accepted)["Identifier"], DDM::activation({}, "seed")["Identifier"]);
    EXPECT_EQ((*accepted)["Payload"].toMap()["ProfileURL"], "HTTPS://Example.com/Path/P.mobileconfig");

    for (const QString rejected :
         {"http://example.com/p", "https://", "https:///path", "", "ftp://x", "https://exa mple.com"})
        EXPECT_FALSE(DDM::legacy(rejected, "seed")) << rejected.toStdString();
}

TEST(DDM, PrivacyPayload) {
    using Entries = QList<DDM::PrivacyEntry>;
    const Entries entries{
        {"com.b {req}", {{"Camera", "Allow"}, {"Microphone", "None"}}},
        {"com.none", {{"Camera", "None"}}},
        {"com.a", {{"Location", "Always"}}},
    };
    EXPECT_FALSE(DDM::privacyPayload(entries, " \n\t "));
    EXPECT_FALSE(DDM::privacyPayload({{"com.none", {{"Camera", "None"}}}}, "Why"));
    EXPECT_FALSE(DDM::privacyPayload({}, "Why"));

    const auto payload = DDM::privacyPayload(entries, "  Needed.\n");
    ASSERT_TRUE(payload);
    const QVariantMap apps = (*payload)["Privacy"].toMap()["PermissionDefaults"].toMap();
    EXPECT_EQ(apps.keys(), (QStringList{"com.a", "com.b {req}"}));
    EXPECT_EQ(apps["com.b {req}"].toMap(),
              (QVariantMap{{"OrganizationJustification", "Needed."}, {"Camera", "Allow"}}));

    // A later entry for the same app replaces the earlier one.
    const auto replaced =
        DDM::privacyPayload({{"app", {{"Camera", "Allow"}}}, {"app", {{"Bluetooth", "Allow"}}}}, "x");
    ASSERT_TRUE(replaced);
    EXPECT_EQ((*replaced)["Privacy"].toMap()["PermissionDefaults"].toMap()["app"].toMap().keys(),
              (QStringList{"Bluetooth", "OrganizationJustification"}));
}

TEST(DDM, JsonIsPrettySortedAndStable) {
    const QVariantMap legacy =
        *DDM::legacy("https://example.com/a/b.mobileconfig", "brisvale.toolkit.legacy.pppc");
    const QVariantMap privacy = DDM::declaration(
        "com.apple.configuration.app.settings",
        DDM::stableIdentifier("brisvale.toolkit.app.settings.privacy"),
        *DDM::privacyPayload({{"com.z", {{"Camera", "Allow"}}}, {"com.a", {{"LocalNetwork", "Allow"}}}},
                             "Why"));
    const QList<QVariantMap> list{privacy, legacy};
    QVariantList all{DDM::activation(list, "brisvale.toolkit.PPPC")};
    for (const QVariantMap& d : list)
        all.append(d);
    const QString text = DDM::json(all);
    EXPECT_EQ(text.toUtf8(), golden("declarations.json"));
    EXPECT_EQ(text, DDM::json(all));
    EXPECT_TRUE(text.contains("https://example.com/a/b.mobileconfig"));
}

TEST(DDM, JsonRefusesWhatJsonCannotHold) {
    EXPECT_EQ(DDM::json(QVariantList{QDateTime::currentDateTimeUtc()}), "");
    EXPECT_EQ(DDM::json(QVariantList{QByteArray("raw")}), "");
    EXPECT_EQ(DDM::json(QVariantMap{{"n", QVariantList{QVariantMap{{"d", QByteArray("x")}}}}}), "");
    EXPECT_EQ(DDM::json(QVariant(QStringLiteral("top-level text"))), "");
    EXPECT_EQ(DDM::json(QVariantList{std::nan("")}), "");
    EXPECT_NE(DDM::json(QVariantList{QVariant(), true, 1, 1.5, "s"}), "");
}
