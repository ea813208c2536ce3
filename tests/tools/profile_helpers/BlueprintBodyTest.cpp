#include "tools/profile_helpers/BlueprintBody.h"

#include "model/ConfigDict.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(BlueprintBody, CreateCutsByUserPerceivedCharacters) {
    const QString accented = QString("e\u0301").repeated(250); // 250 characters, 500 code units
    const QVariantMap body = BlueprintBody::create(accented, QString(2500, 'd'), {"g1", "g2"}, {});
    EXPECT_EQ(body["name"].toString(), QString("e\u0301").repeated(200));
    EXPECT_EQ(body["description"].toString().size(), 2000);
    EXPECT_EQ(body["scope"].toMap()["deviceGroups"].toList(), (QVariantList{"g1", "g2"}));
    const QVariantList steps = body["steps"].toList();
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0].toMap()["name"], "Step 1");
    EXPECT_EQ(steps[0].toMap()["components"].typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(steps[0].toMap()["components"].toList().isEmpty());

    EXPECT_FALSE(BlueprintBody::create("n", "", {}, {}).contains("description"));
    EXPECT_EQ(BlueprintBody::create("n", " ", {}, {})["description"], " ");
    EXPECT_EQ(BlueprintBody::create(" short ", "", {}, {})["name"], " short ");
    EXPECT_TRUE(BlueprintBody::create("n", "", {}, {})["scope"].toMap()["deviceGroups"].toList().isEmpty());
}

TEST(BlueprintBody, ProfileComponentMakesContentJsonSafe) {
    const QDateTime when(QDate(2025, 6, 30), QTime(8, 5, 9), Qt::UTC);
    const ConfigDict content{
        {"data", QByteArray("hi")},
        {"when", when},
        {"list", ConfigArray{ConfigDict{{"blob", QByteArray("\x01\x02")}}}},
        {"nested", ConfigDict{{"at", when}}},
        {"flag", true},
        {"count", 3},
        {"ratio", 1.5},
        {"text", "t"},
    };
    const QVariantMap component = BlueprintBody::profileComponent("Shown", "com.example.type", content);
    EXPECT_EQ(component["identifier"], "com.jamf.ddm-configuration-profile");
    const QVariantMap configuration = component["configuration"].toMap();
    EXPECT_EQ(configuration["payloadDisplayName"], "Shown");
    const QVariantList payloads = configuration["payloadContent"].toList();
    ASSERT_EQ(payloads.size(), 1);
    const QVariantMap payload = payloads[0].toMap();
    EXPECT_EQ(payload["payloadType"], "com.example.type");
    EXPECT_EQ(payload["data"], "aGk=");
    EXPECT_EQ(payload["when"], "2025-06-30T08:05:09Z");
    EXPECT_EQ(payload["list"].toList()[0].toMap()["blob"], "AQI=");
    EXPECT_EQ(payload["nested"].toMap()["at"], "2025-06-30T08:05:09Z");
    EXPECT_EQ(payload["flag"].typeId(), QMetaType::Bool);
    EXPECT_EQ(payload["count"].toLongLong(), 3);
    EXPECT_EQ(payload["ratio"].toDouble(), 1.5);

    const QVariantMap overridden =
        BlueprintBody::profileComponent("n", "given", ConfigDict{{"payloadType", "own"}});
    EXPECT_EQ(overridden["configuration"].toMap()["payloadContent"].toList()[0].toMap()["payloadType"],
              "own");
}

TEST(BlueprintBody, JsonSafeVariants) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9, 500), Qt::UTC);
    const QVariant safe = BlueprintBody::jsonSafe(
        QVariantMap{{"d", QByteArray("hi")}, {"l", QVariantList{when, true, 2, "s"}}});
    EXPECT_EQ(safe.toMap()["d"], "aGk=");
    EXPECT_EQ(safe.toMap()["l"].toList(), (QVariantList{"2024-03-05T14:07:09Z", true, 2, "s"}));
    EXPECT_EQ(BlueprintBody::jsonSafe(QVariant(true)).typeId(), QMetaType::Bool);
}

TEST(BlueprintBody, DeclarationsComponentNumbersFromOne) {
    const QVariantMap empty = BlueprintBody::declarationsComponent({});
    EXPECT_EQ(empty["identifier"], "com.jamf.ddm.custom-declarations");
    EXPECT_TRUE(empty["configuration"].toMap()["declarations"].toList().isEmpty());

    const QVariantMap payload{{"k", QByteArray("kept")}};
    const QVariantList list =
        BlueprintBody::declarationsComponent(
            {{"t1", "USER", payload}, {"t2", "USER", {}}, {"t3", "DEVICE", {}}})["configuration"]
            .toMap()["declarations"]
            .toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toMap(), (QVariantMap{{"type", "t1"},
                                            {"channelType", "USER"},
                                            {"kind", "CONFIGURATION"},
                                            {"payload", payload},
                                            {"payloadKey", qint64(1)}}));
    EXPECT_EQ(list[1].toMap()["payloadKey"].toLongLong(), 2);
    EXPECT_EQ(list[2].toMap()["payloadKey"].toLongLong(), 3);
    EXPECT_EQ(list[2].toMap()["type"], "t3");
}
