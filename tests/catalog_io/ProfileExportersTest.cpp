#include "catalog_io/ChecklistSupportProfileExporter.h"
#include "catalog_io/MobileconfigExporter.h"
#include "catalog_io/PlistExporter.h"

#include "SequentialUuids.h"
#include "model/PlistCodec.h"
#include "support/LargeConfiguration.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSignalSpy>

namespace {

QStringList keysAt(const ConfigDict& dict, const QString& list, int index) {
    return dict.value(list)->array().at(index).dict().keys();
}

void setMetadata(ProjectModel& model, const QString& organization, const QString& displayName,
                 const QString& prefix) {
    ProfileMetadata m = model.metadata();
    m.organization = organization;
    m.displayName = displayName;
    m.identifierPrefix = prefix;
    model.setMetadata(m);
}

} // namespace

TEST(PlistExporter, DropsProgressAndEmptyTopLevelTextsAndOrdersKeys) {
    ProjectModel model;
    model.setSetupChecklist({{"steps", ConfigArray{ConfigDict{{"title", ""}}}},
                             {"title", "T"},
                             {"x", ""},
                             {"statuses", ConfigDict{}},
                             {"DEBUG", true},
                             {"spaces", " "}});
    const ConfigDict checklist = PlistExporter::exportDict(model, Domain::setupChecklist);
    EXPECT_EQ(checklist.keys(), (QStringList{"DEBUG", "title", "spaces", "steps"}));
    EXPECT_EQ(keysAt(checklist, "steps", 0), QStringList{"title"}) << "empty texts inside a step stay";

    model.setSetupChecklist({{"steps", ConfigArray{}}, {"y", 1}, {"title", "T"}});
    EXPECT_EQ(PlistExporter::exportDict(model, Domain::setupChecklist).keys(),
              (QStringList{"title", "y", "steps"}));

    model.setSetupManager(
        {{"title", "T"},
         {"userEntry", ConfigDict{}},
         {"enrollmentActions",
          ConfigArray{
              ConfigDict{{"arguments", ConfigArray{}}, {"label", "L"}, {"installomator", "x"}, {"icon", "i"}},
              "stray", ConfigDict{{"b", 1}, {"icon", "i"}, {"a", 2}},
              ConfigDict{{"timeout", 5}, {"wait", 3}, {"watchPath", "/p"}, {"label", "W"}}}},
         {"custom", 1},
         {"statuses", "kept: Setup Manager has no progress key"}});
    const ConfigDict manager = PlistExporter::exportDict(model, Domain::setupManager);
    EXPECT_EQ(manager.keys(), (QStringList{"enrollmentActions", "title", "userEntry", "custom", "statuses"}));
    EXPECT_EQ(keysAt(manager, "enrollmentActions", 0),
              (QStringList{"label", "icon", "installomator", "arguments"}));
    EXPECT_EQ(manager.value("enrollmentActions")->array().at(1), ConfigValue("stray"));
    EXPECT_EQ(keysAt(manager, "enrollmentActions", 2), (QStringList{"icon", "b", "a"}));
    EXPECT_EQ(keysAt(manager, "enrollmentActions", 3),
              (QStringList{"label", "watchPath", "wait", "timeout"}));

    // "Open nothing" is a setting of its own for Welcome, unlike an unfilled text.
    model.setWelcome({{"title", ""}, {"completed", true}, {"openWhenFinished", ""}, {"showWelcome", false}});
    EXPECT_EQ(PlistExporter::exportDict(model, Domain::welcome),
              (ConfigDict{{"showWelcome", false}, {"openWhenFinished", ""}}));
    model.setSetupChecklist({{"openWhenFinished", ""}, {"steps", ConfigArray{}}});
    EXPECT_EQ(PlistExporter::exportDict(model, Domain::setupChecklist).keys(), QStringList{"steps"});

    EXPECT_EQ(PlistExporter::exportData(model, Domain::welcome),
              PlistCodec::encodeData(ConfigValue(PlistExporter::exportDict(model, Domain::welcome))));
}

TEST(MobileconfigExporter, DisplayNames) {
    ProjectModel model;
    const struct {
        QString name;
        Domain domain;
        QString expected;
    } cases[] = {
        {"Acme", Domain::setupChecklist, "Acme - Setup Checklist"},
        {" Acme\n", Domain::welcome, "Acme - Setup Checklist Welcome"},
        {"", Domain::setupManager, "Setup Manager"},
        {"  Duriz Orurevu rud Uvaradera ", Domain::setupManager, "Setup Manager"},
        {"   ", Domain::welcome, "Setup Checklist Welcome"},
    };
    for (const auto& c : cases) {
        setMetadata(model, "", c.name, "p");
        EXPECT_EQ(MobileconfigExporter::displayName(model, c.domain), c.expected);
    }
}

TEST(MobileconfigExporter, ProfileEnvelopeAndPayload) {
    SequentialUuids uuids;
    ProjectModel model; // profileUUID …0001
    setMetadata(model, "", "  Duriz Orurevu rud Uvaradera ", "com.example");
    model.setSetupManager({{"PayloadDisplayName", "mine"},
                           {"title", "T"},
                           {"PayloadUUID", "x"},
                           {"enrollmentActions", ConfigArray{}}});

    const ConfigDict profile = MobileconfigExporter::profile(model, Domain::setupManager);
    EXPECT_EQ(profile.keys(),
              (QStringList{"PayloadContent", "PayloadDescription", "PayloadDisplayName", "PayloadIdentifier",
                           "PayloadScope", "PayloadType", "PayloadUUID", "PayloadVersion"}));
    EXPECT_EQ(profile.value("PayloadDisplayName"), ConfigValue("Setup Manager"));
    EXPECT_EQ(profile.value("PayloadIdentifier"), ConfigValue("com.example.profile"));
    EXPECT_EQ(profile.value("PayloadUUID"), ConfigValue(model.metadata().profileUUID));
    EXPECT_EQ(profile.value("PayloadDescription"), ConfigValue("Generated by Brisvale Ondrel"));

    const ConfigDict payload = profile.value("PayloadContent")->array().at(0).dict();
    EXPECT_EQ(payload, (ConfigDict{{"PayloadType", "com.jamf.setupmanager"},
                                   {"PayloadIdentifier", "com.example.com.jamf.setupmanager"},
                                   {"PayloadUUID", "00000000-0000-4000-8000-000000000002"},
                                   {"PayloadVersion", 1},
                                   {"PayloadDisplayName", "Setup Manager"},
                                   {"PayloadEnabled", true},
                                   {"enrollmentActions", ConfigArray{}},
                                   {"title", "T"}}));
    EXPECT_EQ(model.metadata().payloadUUIDs.keys(), QStringList{"com.jamf.setupmanager"});

    setMetadata(model, "Acme", "Acme", "");
    const ConfigDict checklist = MobileconfigExporter::profile(model, Domain::setupChecklist);
    EXPECT_EQ(checklist.value("PayloadIdentifier"), ConfigValue(".com.jamf.setupchecklist.profile"));
    EXPECT_EQ(checklist.value("PayloadOrganization"), ConfigValue("Acme"));
    EXPECT_EQ(checklist.keys().indexOf("PayloadOrganization"),
              checklist.keys().indexOf("PayloadIdentifier") + 1);
    EXPECT_EQ(checklist.value("PayloadUUID"), ConfigValue("00000000-0000-4000-8000-000000000003"));
}

TEST(MobileconfigExporter, UuidsAreMadeOnceAndNotified) {
    ProjectModel model;
    QSignalSpy changed(&model, &ProjectModel::metadataChanged);
    const QByteArray first =
        PlistCodec::encodeData(ConfigValue(MobileconfigExporter::profile(model, Domain::welcome)));
    EXPECT_EQ(model.metadata().payloadUUIDs.keys(),
              (QStringList{"com.jamf.setup.welcome", "profile.com.jamf.setup.welcome"}));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(PlistCodec::encodeData(ConfigValue(MobileconfigExporter::profile(model, Domain::welcome))),
              first);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ChecklistSupportProfile, IdentifiersUuidsAndOrganization) {
    ProjectModel model;
    QSignalSpy changed(&model, &ProjectModel::metadataChanged);
    const ConfigDict profile = ChecklistSupportProfileExporter::profile(model);
    EXPECT_EQ(profile.keys(),
              (QStringList{"PayloadContent", "PayloadDescription", "PayloadDisplayName", "PayloadIdentifier",
                           "PayloadScope", "PayloadType", "PayloadUUID", "PayloadVersion"}));
    EXPECT_EQ(profile.value("PayloadIdentifier"), ConfigValue("com.brisvale.plumora.setupchecklist.support"));
    const ConfigArray& payloads = profile.value("PayloadContent")->array();
    EXPECT_EQ(payloads.at(0).dict().value("PayloadIdentifier"),
              ConfigValue("com.brisvale.plumora.setupchecklist.pppc"));
    EXPECT_EQ(payloads.at(1).dict().value("PayloadIdentifier"),
              ConfigValue("com.brisvale.plumora.setupchecklist.loginitems"));

    const auto& stored = model.metadata().payloadUUIDs;
    EXPECT_EQ(stored.keys(), (QStringList{"support.loginItems", "support.pppc", "support.profile"}));
    EXPECT_EQ(payloads.at(0).dict().value("PayloadUUID"), ConfigValue(stored.value("support.pppc")));
    EXPECT_EQ(payloads.at(1).dict().value("PayloadUUID"), ConfigValue(stored.value("support.loginItems")));
    EXPECT_EQ(profile.value("PayloadUUID"), ConfigValue(stored.value("support.profile")));
    EXPECT_EQ(changed.count(), 3);

    // The checklist itself plays no part; only the organization is added.
    model.setSetupChecklist(
        {{"steps", ConfigArray{ConfigDict{{"kind", "script"}}}}, {"accentColor", "#f00"}});
    EXPECT_EQ(ChecklistSupportProfileExporter::profile(model), profile);
    setMetadata(model, "Acme", "x", "");
    const ConfigDict withOrganization = ChecklistSupportProfileExporter::profile(model);
    EXPECT_EQ(withOrganization.keys().at(4), "PayloadOrganization");
    EXPECT_EQ(withOrganization.value("PayloadIdentifier"), ConfigValue(".setupchecklist.support"));
    EXPECT_EQ(changed.count(), 4) << "only the metadata edit itself notifies";
}

TEST(PlistExporter, LargeProjectsExportTheSameBytes) {
    // Pinned bytes of a project with thousands of actions (some out of order) and
    // thousands of unfilled texts, as a plain list and as a profile.
    SequentialUuids uuids;
    ProjectModel model;
    ConfigDict manager = largeConfiguration(2000);
    for (int i = 0; i < 3000; ++i)
        manager.insert(QStringLiteral("unfilled%1").arg(i), i % 3 ? ConfigValue(QString()) : ConfigValue(i));
    model.setSetupManager(manager);
    ConfigDict welcome{{"completed", true}, {"openWhenFinished", ""}, {"title", ""}, {"showWelcome", true}};
    model.setWelcome(welcome);
    const auto sha = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    EXPECT_EQ(sha(PlistExporter::exportData(model, Domain::setupManager)).toStdString(),
              "836c7f80c030d2b7deca215d6dabb9d27db3183a56722db3ade614962da099c2");
    EXPECT_EQ(sha(PlistExporter::exportData(model, Domain::welcome)).toStdString(),
              "950002eb99c6ff5d49405b48f420735097d3b7e7b52d175188158fe8a540023f");
    const ConfigDict profile = MobileconfigExporter::profile(model, Domain::setupManager);
    EXPECT_EQ(sha(PlistCodec::encodeData(ConfigValue(profile))).toStdString(),
              "6ce42672cc3eaff65b60f9dff518cbd4284d2ec270e4732fe662fde4b53d3529");
}
