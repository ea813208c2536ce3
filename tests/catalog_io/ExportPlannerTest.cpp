#include "catalog_io/ExportPlanner.h"

#include "SequentialUuids.h"
#include "catalog_io/PlistExporter.h"
#include "catalog_io/PlistImporter.h"
#include "catalog_io/Templates.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace ExportPlanner;

namespace {

const QString goldenDir = QStringLiteral(TESSELLON_TEST_DATA "/export/golden");

// The sample project every golden file is made from: the sample templates
// plus recorded progress and an explicit "open nothing" for Welcome.
void fillSampleProject(ProjectModel& model) {
    ProfileMetadata metadata = model.metadata();
    metadata.organization = "Acme Corp";
    metadata.displayName = "  Acme: Mac/Setup ";
    metadata.identifierPrefix = "com.acme";
    model.setMetadata(metadata);

    model.setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfPro));
    ConfigDict checklist = Templates::sampleChecklist();
    checklist.insert("statuses", ConfigDict{{"welcome", "completed"}});
    checklist.insert("finishedScript", "");
    model.setSetupChecklist(checklist);
    ConfigDict welcome = Templates::sampleWelcome();
    welcome.insert("completed", true);
    welcome.insert("openWhenFinished", "");
    model.setWelcome(welcome);
}

const QSet<Domain> everyDomain{Domain::setupManager, Domain::setupChecklist, Domain::welcome};
const QSet<ExportFormat> everyFormat{ExportFormat::plist, ExportFormat::mobileconfig,
                                     ExportFormat::jamfSchema, ExportFormat::checklistSupport};

QStringList namesOf(const QList<File>& files) {
    QStringList names;
    for (const File& f : files)
        names << f.name;
    return names;
}

} // namespace

// Regenerate with TESSELLON_UPDATE_GOLDEN=1 after a deliberate format change,
// and review the diff: these bytes are what administrators upload.
TEST(ExportGolden, SampleProjectExportsEveryFormatByteForByte) {
    SequentialUuids uuids;
    ProjectModel model;
    fillSampleProject(model);

    const QList<File> files = ExportPlanner::files(model, everyDomain, everyFormat);
    EXPECT_EQ(namesOf(files), (QStringList{
                                  "com.jamf.setupmanager.plist",
                                  "com.jamf.setupchecklist.plist",
                                  "com.jamf.setup.welcome.plist",
                                  "Acme- Mac-Setup - Setup Manager.mobileconfig",
                                  "Acme- Mac-Setup - Setup Checklist.mobileconfig",
                                  "Acme- Mac-Setup - Setup Checklist Welcome.mobileconfig",
                                  "com.jamf.setupmanager.schema.json",
                                  "com.jamf.setupchecklist.schema.json",
                                  "com.jamf.setup.welcome.schema.json",
                                  "Setup Checklist - PPPC and Login Items.mobileconfig",
                              }));

    const bool update = qEnvironmentVariableIsSet("TESSELLON_UPDATE_GOLDEN");
    for (const File& file : files) {
        QFile golden(goldenDir + "/" + file.name);
        if (update) {
            QDir().mkpath(goldenDir);
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(file.data);
            continue;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << file.name.toStdString();
        EXPECT_EQ(file.data, golden.readAll()) << file.name.toStdString();
    }
}

TEST(ExportGolden, ExportingAgainRepeatsTheBytesAndStoresUuidsOnce) {
    ProjectModel model;
    fillSampleProject(model);
    QSignalSpy metadataChanged(&model, &ProjectModel::metadataChanged);

    const QList<File> first = ExportPlanner::files(model, everyDomain, everyFormat);
    const ProfileMetadata afterFirst = model.metadata();
    EXPECT_EQ(afterFirst.payloadUUIDs.keys(),
              (QStringList{"com.jamf.setup.welcome", "com.jamf.setupchecklist", "com.jamf.setupmanager",
                           "profile.com.jamf.setup.welcome", "profile.com.jamf.setupchecklist",
                           "support.loginItems", "support.pppc", "support.profile"}));
    EXPECT_EQ(metadataChanged.count(), 8);
    for (const QString& uuid : afterFirst.payloadUUIDs)
        EXPECT_TRUE(Uuid::isUuidText(uuid)) << uuid.toStdString();

    EXPECT_EQ(ExportPlanner::files(model, everyDomain, everyFormat), first);
    EXPECT_EQ(model.metadata(), afterFirst);
    EXPECT_EQ(metadataChanged.count(), 8);
}

TEST(ExportGolden, ImportReadsBackWhatExportWrote) {
    ProjectModel model;
    fillSampleProject(model);
    const QList<File> files =
        ExportPlanner::files(model, everyDomain, {ExportFormat::plist, ExportFormat::mobileconfig});
    ASSERT_EQ(files.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const Domain domain = allDomains()[i % 3];
        SCOPED_TRACE(files[i].name.toStdString());
        const PlistImporter::Result result = PlistImporter::importData(files[i].data);
        EXPECT_EQ(result.domains.keys(), QList<Domain>{domain});
        EXPECT_EQ(result.domains.value(domain), PlistExporter::exportDict(model, domain));
        EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
    }
}

TEST(ExportPlanner, FilesComeGroupedByFormatInTheFixedDomainOrder) {
    ProjectModel model;
    fillSampleProject(model);
    EXPECT_EQ(namesOf(files(model, {Domain::welcome, Domain::setupManager},
                            {ExportFormat::jamfSchema, ExportFormat::plist})),
              (QStringList{"com.jamf.setupmanager.plist", "com.jamf.setup.welcome.plist",
                           "com.jamf.setupmanager.schema.json", "com.jamf.setup.welcome.schema.json"}));
    EXPECT_TRUE(files(model, {Domain::setupManager}, {ExportFormat::checklistSupport}).isEmpty());
    EXPECT_TRUE(files(model, {}, everyFormat).isEmpty());
    EXPECT_TRUE(files(model, everyDomain, {}).isEmpty());

    const QList<File> seven = files(model, {Domain::setupChecklist, Domain::welcome}, everyFormat);
    EXPECT_EQ(seven.size(), 7);
    EXPECT_EQ(seven.last().name, QString::fromUtf8(supportProfileFileName));

    ProfileMetadata metadata = model.metadata();
    metadata.displayName = ProfileMetadata::defaultDisplayName();
    model.setMetadata(metadata);
    EXPECT_EQ(namesOf(files(model, everyDomain, {ExportFormat::mobileconfig})),
              (QStringList{"Setup Manager.mobileconfig", "Setup Checklist.mobileconfig",
                           "Setup Checklist Welcome.mobileconfig"}));
}

TEST(ExportPlanner, SanitizedFileNames) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"  ..report.. ", "report"},
        {". x", " x"},
        {"...", "Brisvale Ondrel"},
        {"   ", "Brisvale Ondrel"},
        {"", "Brisvale Ondrel"},
        {"a\nb", "a-b"},
        {"a/b\\c:d?e*f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"tab\there", "tab-here"},
        {"emoji 😀 stays", "emoji 😀 stays"},
        {"Acme: Mac/Setup - Setup Checklist", "Acme- Mac-Setup - Setup Checklist"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizedFileName(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(allExportFormats(),
              (QList<ExportFormat>{ExportFormat::plist, ExportFormat::mobileconfig, ExportFormat::jamfSchema,
                                   ExportFormat::checklistSupport}));
    EXPECT_EQ(exportFormatFromRaw("jamfSchema"), ExportFormat::jamfSchema);
    EXPECT_EQ(exportFormatFromRaw("JamfSchema"), std::nullopt);
}

TEST(ExportPlanner, LongDisplayNamesStayWithinTheFileNameLimit) {
    const QString ext = ".mobileconfig";
    EXPECT_EQ(fittedFileName("short", ext), "short.mobileconfig");

    const QString ascii(300, QLatin1Char('a'));
    EXPECT_EQ(fittedFileName(ascii, ext), QString(242, QLatin1Char('a')) + ext);

    // Four-byte emoji with a skin-tone modifier: never split a character.
    QString emoji;
    for (int i = 0; i < 40; ++i)
        emoji += QString::fromUtf8("👍🏽");
    const QString fitted = fittedFileName(emoji, ext);
    EXPECT_LE(fitted.toUtf8().size(), 255);
    EXPECT_EQ(fitted, emoji.left(fitted.size() - ext.size()) + ext);
    EXPECT_EQ((fitted.size() - ext.size()) % 4, 0) << "a character was cut";

    ProjectModel model;
    ProfileMetadata metadata = model.metadata();
    metadata.displayName = QString(400, QChar(0x00E9));
    model.setMetadata(metadata);
    for (const File& f : files(model, {Domain::welcome}, {ExportFormat::mobileconfig})) {
        EXPECT_LE(f.name.toUtf8().size(), 255);
        EXPECT_TRUE(f.name.endsWith(ext));
    }
}

// The three profiles stay apart however long the display name: it is cut, their product
// suffix never, and within the limit, on a character boundary.
TEST(ExportPlanner, ALongDisplayNameKeepsEachProfilesSuffix) {
    const struct {
        const char* what;
        QString displayName;
    } cases[] = {
        {"226 bytes", QString(226, QLatin1Char('a'))},
        {"fits exactly with the longest suffix", QString(255 - 40, QLatin1Char('b'))},
        {"90 CJK characters", QString(90, QChar(0x6F22))},
        {"400 two-byte characters", QString(400, QChar(0x00E9))},
        {"emoji with modifiers", QString::fromUtf8("👍🏽").repeated(60)},
    };
    const QString suffixes[] = {" - Setup Manager.mobileconfig", " - Setup Checklist.mobileconfig",
                                " - Setup Checklist Welcome.mobileconfig"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectModel model;
        ProfileMetadata metadata = model.metadata();
        metadata.displayName = c.displayName;
        model.setMetadata(metadata);
        const QList<File> out = files(model, {Domain::setupManager, Domain::setupChecklist, Domain::welcome},
                                      {ExportFormat::mobileconfig});
        ASSERT_EQ(out.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString& name = out[i].name;
            EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
            ASSERT_TRUE(name.endsWith(suffixes[i])) << name.toStdString();
            const QString head = name.chopped(suffixes[i].size());
            EXPECT_FALSE(head.isEmpty());
            EXPECT_TRUE(c.displayName.startsWith(head)) << "a character was cut";
            EXPECT_FALSE(head.back().isHighSurrogate());
            if (c.displayName.toUtf8().size() + suffixes[i].toUtf8().size() <= 255) {
                EXPECT_EQ(head, c.displayName);
            }
        }
    }
}

TEST(ExportPlanner, LocalizedValuesAreFoundOnlyWhereASchemaLosesThem) {
    const struct {
        ConfigDict dict;
        bool localized;
    } cases[] = {
        {{{"steps", ConfigArray{ConfigDict{{"title", ConfigDict{{"en", "Hi"}, {"de", "Hallo"}}}}}}}, true},
        {{{"title", ConfigDict{{"en", "Hi"}}}}, true},
        {{{"userEntry", ConfigDict{{"field", ConfigDict{{"en", "Hi"}}}}}}, false},
        {{{"title", ConfigDict{}}}, false},
        {{{"steps", ConfigArray{ConfigArray{ConfigDict{{"title", ConfigDict{{"en", "x"}}}}}}}}, false},
        {{{"steps", ConfigArray{ConfigDict{{"x", ConfigDict{{"y", ConfigDict{{"en", "x"}}}}}}}}}, false},
        {{{"icon", ConfigDict{{"light", "a"}, {"dark", "b"}}}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(containsLocalizedValues(c.dict), c.localized);

    ProjectModel model;
    model.setSetupManager({{"title", ConfigDict{{"de", "Hallo"}}}});
    model.setWelcome({{"title", ConfigDict{{"fr", "Bonjour"}}}});
    EXPECT_TRUE(domainsWithLocalizedValues(model, {}).isEmpty());
    EXPECT_EQ(domainsWithLocalizedValues(model, everyDomain),
              (QList<Domain>{Domain::setupManager, Domain::welcome}));
    EXPECT_EQ(domainsWithLocalizedValues(model, {Domain::welcome, Domain::setupChecklist}),
              QList<Domain>{Domain::welcome});
}

namespace {

TEST(ExportPlanner, AnEmptyPlanIsKnownWithoutExporting) {
    const QSet<Domain> manager{Domain::setupManager};
    const QSet<Domain> checklist{Domain::setupChecklist};
    EXPECT_TRUE(ExportPlanner::isEmpty({}, {ExportFormat::plist}));
    EXPECT_TRUE(ExportPlanner::isEmpty(manager, {}));
    EXPECT_TRUE(ExportPlanner::isEmpty(manager, {ExportFormat::checklistSupport}));
    EXPECT_FALSE(ExportPlanner::isEmpty(checklist, {ExportFormat::checklistSupport}));
    EXPECT_FALSE(ExportPlanner::isEmpty(manager, {ExportFormat::checklistSupport, ExportFormat::jamfSchema}));
    ProjectModel model;
    EXPECT_TRUE(ExportPlanner::files(model, manager, {ExportFormat::checklistSupport}).isEmpty());
}

TEST(ExportPlanner, EveryPlannedFileReadsBackAndAnUnreadableOneIsNamed) {
    ProjectModel model;
    const QSet<Domain> all(allDomains().begin(), allDomains().end());
    const QSet<ExportFormat> formats(allExportFormats().begin(), allExportFormats().end());
    for (const ExportPlanner::File& file : ExportPlanner::files(model, all, formats))
        EXPECT_EQ(ExportPlanner::readBackProblem(file), std::nullopt) << file.name.toStdString();

    const ExportPlanner::File unreadable{QStringLiteral("Lab.mobileconfig"),
                                         QByteArray(PlistCodec::header) + "<string>a\x01</string></plist>"};
    const std::optional<QString> problem = ExportPlanner::readBackProblem(unreadable);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->startsWith(QStringLiteral("“Lab.mobileconfig” would not read back: ")))
        << problem->toStdString();
}

TEST(ExportPlanner, RefusesProfilesFromFieldsAPropertyListCannotCarry) {
    struct Case {
        const char* field;
        void (*set)(ProfileMetadata&, const QString&);
    };
    const Case cases[] = {
        {"Display name", [](ProfileMetadata& m, const QString& t) { m.displayName = t; }},
        {"Organization", [](ProfileMetadata& m, const QString& t) { m.organization = t; }},
        {"Identifier prefix", [](ProfileMetadata& m, const QString& t) { m.identifierPrefix = t; }},
    };
    const QSet<Domain> all(allDomains().begin(), allDomains().end());
    for (const Case& c : cases) {
        for (const char16_t bad : {u'\u0001', u'\u0000'}) {
            SCOPED_TRACE(std::string(c.field) + " U+" + std::to_string(int(bad)));
            ProjectModel model; // as a project file written elsewhere could leave it
            ProfileMetadata metadata = model.metadata();
            c.set(metadata, QStringLiteral("Lab") + QChar(bad) + QStringLiteral("s"));
            model.setMetadata(metadata);
            const QString expected = QStringLiteral("“%1” holds the control character U+%2, which a property "
                                                    "list cannot carry.")
                                         .arg(QString::fromUtf8(c.field))
                                         .arg(int(bad), 4, 10, QLatin1Char('0'));
            for (const ExportFormat format : {ExportFormat::mobileconfig, ExportFormat::checklistSupport}) {
                try {
                    ExportPlanner::files(model, all, {ExportFormat::plist, format});
                    ADD_FAILURE() << "planned " << rawValue(format).toStdString();
                } catch (const ExportPlanner::Refused& e) {
                    EXPECT_EQ(e.message(), expected);
                }
            }
            // The plain list and the schema carry no profile fields.
            const QList<ExportPlanner::File> plain =
                ExportPlanner::files(model, all, {ExportFormat::plist, ExportFormat::jamfSchema});
            EXPECT_EQ(plain.size(), 2 * all.size());
            for (const ExportPlanner::File& file : plain)
                EXPECT_EQ(ExportPlanner::readBackProblem(file), std::nullopt) << file.name.toStdString();
        }
    }
}

} // namespace
