#include "catalog_io/ProjectDocument.h"
#include "model/PlistCodec.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <random>

namespace {

void fill(ProjectModel& m) {
    m.setTarget(MDMTarget::jamfSchool);
    m.setActiveTab(ProductTab::setupChecklist);
    ProfileMetadata meta = m.metadata();
    meta.organization = QString::fromUtf8("Brisvale — IT");
    meta.payloadUUIDs.insert("com.jamf.setupchecklist", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    meta.payloadUUIDs.insert("support.pppc", "11111111-2222-3333-4444-555555555555");
    m.setMetadata(meta);
    m.setIconLibrary({{"7", "Chrome", "https://jamf.example/icon/7", "chrome.png", "https://jamf.example",
                       QDateTime::fromSecsSinceEpoch(1709647629, Qt::UTC).addMSecs(250)}});
    ConfigDict action{{"label", "Install & <check>"}, {"installomator", "googlechrome"}, {"wait", 2.5}};
    m.setSetupManager(ConfigDict{{"title", "Welcome\r\nto setup"},
                                 {"enrollmentActions", ConfigValue::dicts({action})},
                                 {"background", QByteArray("\x89PNG\0", 5)},
                                 {"since", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)},
                                 {"count", qint64(-3)},
                                 {"flag", false}});
    m.setSetupChecklist(ConfigDict{{"z", 1}, {"a", ConfigDict{}}, {"steps", ConfigArray{}}});
}

QJsonObject json(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}
QByteArray bytes(const QJsonObject& o) {
    return QJsonDocument(o).toJson();
}

QString openError(const QByteArray& file) {
    try {
        ProjectDocument::open(file);
    } catch (const ProjectDocument::Error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), e.message());
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(ProjectDocument, NewProjectFileLayout) {
    ProjectModel m;
    const QByteArray file = ProjectDocument::save(m);
    const QJsonObject root = json(file);
    EXPECT_EQ(root.value("version"), QJsonValue(1));
    EXPECT_EQ(root.value("domains").toObject().keys(),
              (QStringList{"com.jamf.setup.welcome", "com.jamf.setupchecklist", "com.jamf.setupmanager"}));
    for (const QJsonValue& text : root.value("domains").toObject()) {
        EXPECT_TRUE(text.toString().startsWith(QString::fromLatin1(PlistCodec::header)));
        EXPECT_TRUE(text.toString().endsWith("<dict/>\n</plist>\n"));
    }
    // Pretty-printed with the keys sorted at every level.
    EXPECT_TRUE(file.startsWith("{\n    \"activeTab\": \"setupManager\",\n    \"domains\": {\n"))
        << file.toStdString();
    EXPECT_LT(file.indexOf("\"displayName\""), file.indexOf("\"identifierPrefix\""));
    EXPECT_LT(file.indexOf("\"iconLibrary\""), file.indexOf("\"metadata\""));
    EXPECT_LT(file.indexOf("\"target\": \"Jamf Pro\""), file.indexOf("\"version\": 1"));
}

TEST(ProjectDocument, SaveAndReopenKeepEveryProperty) {
    ProjectModel m;
    fill(m);
    const QByteArray file = ProjectDocument::save(m);
    EXPECT_TRUE(file.contains("\"uploadedAt\": \"2024-03-05T14:07:09Z\""));
    EXPECT_EQ(json(file).value("domains").toObject().value("com.jamf.setupmanager").toString(),
              PlistCodec::encodeString(m.setupManager()));

    const auto back = ProjectDocument::open(file);
    EXPECT_EQ(back->target(), m.target());
    EXPECT_EQ(back->activeTab(), m.activeTab());
    EXPECT_EQ(back->metadata(), m.metadata());
    ASSERT_EQ(back->iconLibrary().size(), 1);
    // Whole seconds only: the fraction is gone, everything else is equal.
    UploadedIcon expected = m.iconLibrary().first();
    expected.uploadedAt = QDateTime::fromSecsSinceEpoch(1709647629, Qt::UTC);
    EXPECT_EQ(back->iconLibrary().first(), expected);
    for (Domain d : allDomains()) {
        EXPECT_EQ((*back)[d], m[d]) << rawValue(d).toStdString();
        EXPECT_EQ((*back)[d].keys(), m[d].keys());
    }
    EXPECT_EQ(back->snapshot(), [&] {
        ProjectModel::Snapshot s = m.snapshot();
        s.iconLibrary = back->iconLibrary();
        return s;
    }());
    // Saving the reopened project gives the same bytes.
    EXPECT_EQ(ProjectDocument::save(*back), file);
}

TEST(ProjectDocument, ToleratesWhatItMayIgnore) {
    ProjectModel m;
    fill(m);
    const QJsonObject good = json(ProjectDocument::save(m));

    QJsonObject o = good;
    o.insert("version", 2);
    o.insert("extra", "dropped");
    QJsonObject domains = o.value("domains").toObject();
    domains.insert("com.example.other", "not even XML");
    domains.remove("com.jamf.setup.welcome");
    domains.insert("com.jamf.setupchecklist", "");
    o.insert("domains", domains);
    ProjectModel::Snapshot s = ProjectDocument::decode(bytes(o));
    EXPECT_EQ(s.version, 2);
    const auto opened = ProjectDocument::open(bytes(o));
    EXPECT_EQ(opened->setupManager(), m.setupManager());
    EXPECT_TRUE(opened->setupChecklist().isEmpty());
    EXPECT_TRUE(opened->welcome().isEmpty());
    const QJsonObject resaved = json(ProjectDocument::save(*opened));
    EXPECT_FALSE(resaved.contains("extra"));
    EXPECT_EQ(resaved.value("version"), QJsonValue(1));
    EXPECT_EQ(resaved.value("domains").toObject().size(), 3);

    // Dates with an offset or a fraction are read as the instant they name.
    QJsonObject icon = good.value("iconLibrary").toArray().first().toObject();
    icon.insert("uploadedAt", "2024-03-05T16:07:09.5+02:00");
    o = good;
    o.insert("iconLibrary", QJsonArray{icon});
    EXPECT_EQ(ProjectDocument::decode(bytes(o)).iconLibrary.first().uploadedAt,
              QDateTime::fromSecsSinceEpoch(1709647629, Qt::UTC).addMSecs(500));
}

TEST(ProjectDocument, RefusesDamagedOrForeignFiles) {
    ProjectModel m;
    fill(m);
    const QJsonObject good = json(ProjectDocument::save(m));
    auto edited = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject o = good;
        change(o);
        return bytes(o);
    };
    auto inMetadata = [&](const std::function<void(QJsonObject&)>& change) {
        return edited([&](QJsonObject& o) {
            QJsonObject meta = o.value("metadata").toObject();
            change(meta);
            o.insert("metadata", meta);
        });
    };
    auto inIcon = [&](const std::function<void(QJsonObject&)>& change) {
        return edited([&](QJsonObject& o) {
            QJsonObject icon = o.value("iconLibrary").toArray().first().toObject();
            change(icon);
            o.insert("iconLibrary", QJsonArray{icon});
        });
    };
    auto withDomain = [&](const char* domain, const QString& text) {
        return edited([&](QJsonObject& o) {
            QJsonObject d = o.value("domains").toObject();
            d.insert(domain, text);
            o.insert("domains", d);
        });
    };

    const struct {
        QByteArray file;
        const char* message;
    } cases[] = {
        {"{\n  \"version\": 1,\n  oops\n}",
         "The project file is not valid JSON (line 3: unterminated object)."},
        {"", "The project file is not valid JSON (line 1: illegal value)."},
        {"[1, 2]", "The file does not hold an Ondrel project."},
        {edited([](QJsonObject& o) { o.remove("iconLibrary"); }),
         "The project file is damaged: “iconLibrary” is missing."},
        {edited([](QJsonObject& o) { o.insert("version", "1"); }),
         "The project file is damaged: “version” is not a whole number."},
        {edited([](QJsonObject& o) { o.insert("version", 1.5); }),
         "The project file is damaged: “version” is not a whole number."},
        {edited([](QJsonObject& o) { o.insert("target", "Jamf Now"); }),
         "The project file is damaged: “target” names the unknown target “Jamf Now”."},
        {edited([](QJsonObject& o) { o.insert("activeTab", "welcome"); }),
         "The project file is damaged: “activeTab” names the unknown tab “welcome”."},
        {edited([](QJsonObject& o) { o.insert("iconLibrary", QJsonObject{}); }),
         "The project file is damaged: “iconLibrary” is not a list."},
        {edited([](QJsonObject& o) { o.insert("domains", QJsonArray{}); }),
         "The project file is damaged: “domains” is not an object."},
        {inMetadata([](QJsonObject& md) { md.remove("payloadUUIDs"); }),
         "The project file is damaged: “metadata.payloadUUIDs” is missing."},
        {inMetadata([](QJsonObject& md) {
             md.insert("payloadUUIDs", QJsonObject{{"support.pppc", 5}});
         }),
         "The project file is damaged: “metadata.payloadUUIDs.support.pppc” is not a text."},
        {inMetadata([](QJsonObject& md) { md.insert("organization", QJsonValue::Null); }),
         "The project file is damaged: “metadata.organization” is not a text."},
        {inIcon([](QJsonObject& icon) { icon.remove("server"); }),
         "The project file is damaged: “iconLibrary[0].server” is missing."},
        {inIcon([](QJsonObject& icon) { icon.insert("uploadedAt", "2024-03-05 14:07"); }),
         "The project file is damaged: “iconLibrary[0].uploadedAt” is not a date."},
        {inIcon([](QJsonObject& icon) { icon.insert("uploadedAt", "2024-03-05T14:07:09"); }),
         "The project file is damaged: “iconLibrary[0].uploadedAt” is not a date."},
        {withDomain("com.jamf.setupmanager", "<plist>\n<dict>\n</array>"),
         "XML syntax error near line 3: the end tag </array> does not match <dict>"},
        {withDomain("com.jamf.setupchecklist", PlistCodec::encodeString(ConfigArray{"x"})),
         "Expected a <plist> with a top-level <dict>."},
        {withDomain("com.jamf.setup.welcome",
                    "<plist><dict><key>a</key><string>\x01</string></dict></plist>"),
         "XML syntax error near line 1: the character U+0001 is not allowed in XML"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openError(c.file), QString::fromUtf8(c.message)) << c.file.toStdString();
}

TEST(ProjectDocument, FailedApplyLeavesTheModelUntouched) {
    ProjectModel source;
    fill(source);
    ProjectModel::Snapshot s = source.snapshot();
    s.domains.insert("com.jamf.setupchecklist", PlistCodec::encodeString(ConfigArray{}));

    ProjectModel target;
    const ProjectModel::Snapshot before = target.snapshot();
    QSignalSpy targetSpy(&target, &ProjectModel::targetChanged);
    QSignalSpy managerSpy(&target, &ProjectModel::setupManagerChanged);
    try {
        target.apply(s);
        ADD_FAILURE() << "apply accepted an array root";
    } catch (const PlistCodec::DecodeError& e) {
        EXPECT_EQ(e.message(), "Expected a <plist> with a top-level <dict>.");
    }
    EXPECT_EQ(target.snapshot(), before);
    EXPECT_EQ(targetSpy.count() + managerSpy.count(), 0);
}

TEST(ProjectDocument, RefusesToSaveTextAPropertyListCannotCarry) {
    ProjectModel m;
    m.setSetupManager(
        ConfigDict{{"enrollmentActions", ConfigValue::dicts({ConfigDict{{"label", QString("bell\x07")}}})}});
    try {
        ProjectDocument::save(m);
        ADD_FAILURE() << "saved an unreadable configuration";
    } catch (const ProjectDocument::Error& e) {
        EXPECT_EQ(
            e.message(),
            "The configuration of “com.jamf.setupmanager” cannot be saved: “enrollmentActions[0].label” "
            "holds the control character U+0007, which a property list cannot carry.");
    }
    // A carriage return is no reason to refuse: it comes back as itself.
    m.setSetupManager(ConfigDict{{"text", "a\rb"}});
    EXPECT_EQ(ProjectDocument::open(ProjectDocument::save(m))->setupManager(), m.setupManager());
}

// Every text must come out as the platform's parser reads it, whatever the writer
// escaped and whatever marks stand next to quotes.
TEST(ProjectDocument, ReadsEveryTextAsThePlatformsParserDoes) {
    const QList<QString> units = {"a",
                                  "Z",
                                  " ",
                                  "<",
                                  "&",
                                  "\"",
                                  "\\",
                                  "/",
                                  "\t",
                                  "\n",
                                  "\r",
                                  "\r\n",
                                  QString(QChar(0x01)),
                                  QString(QChar(0x1f)),
                                  QString::fromUtf8("é"),
                                  QString(QChar(0x0301)),
                                  QString(QChar(0x200d)),
                                  QString(QChar(0xfe0f)),
                                  QString(QChar(0x00a0)),
                                  QString(QChar(0x2028)),
                                  QString(QChar(0xfeff)),
                                  QString::fromUtf8("😀"),
                                  QString::fromUtf8("👩‍💻"),
                                  QString::fromUtf8("日本")};
    // Every unit outside printable ASCII as \u, and slashes escaped: what another writer may do.
    const auto escaped = [](const QString& text) {
        QByteArray out = "\"";
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'"' || u == u'\\')
                out += '\\' + QByteArray(1, char(u));
            else if (u == u'/')
                out += "\\/";
            else if (u >= 0x20 && u < 0x7f)
                out += char(u);
            else
                out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        }
        return out + '"';
    };
    std::mt19937 random(7);
    ProjectModel m;
    const QJsonObject good = json(ProjectDocument::save(m));
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i)
            text += units.at(int(random() % units.size()));
        QJsonObject o = good;
        QJsonObject metadata = o.value("metadata").toObject();
        metadata.insert("organization", text);
        o.insert("metadata", metadata);
        QJsonObject domains = o.value("domains").toObject();
        domains.insert("com.example." + text, text);
        o.insert("domains", domains);
        // The same document with this text escaped as another writer may have.
        QByteArray byHand = bytes(o);
        const QByteArray asQt = QJsonDocument(QJsonObject{{"t", text}}).toJson(QJsonDocument::Compact);
        byHand.replace(asQt.mid(5, asQt.size() - 6), escaped(text));
        for (const QByteArray& file : {bytes(o), byHand}) {
            const QJsonObject platform = json(file);
            ASSERT_FALSE(platform.isEmpty()) << file.toStdString();
            const ProjectModel::Snapshot read = ProjectDocument::decode(file);
            const QString organization =
                platform.value("metadata").toObject().value("organization").toString();
            // The platform's parser drops a text's leading U+FEFF as if it marked the byte
            // order of the file; keeping it is no loss.
            const bool keptMark = text.startsWith(QChar(0xfeff)) && organization == text.mid(1);
            EXPECT_EQ(read.metadata.organization, keptMark ? text : organization) << file.toStdString();
            QMap<QString, QString> expected;
            const QJsonObject platformDomains = platform.value("domains").toObject();
            for (auto it = platformDomains.constBegin(); it != platformDomains.constEnd(); ++it)
                expected.insert(it.key(), keptMark && it.value().toString() == organization
                                              ? text
                                              : it.value().toString());
            EXPECT_EQ(read.domains, expected) << file.toStdString();
        }
    }
}

// What the platform's parser refuses is no project file, however close to JSON.
TEST(ProjectDocument, RefusesWhatIsNotJSON) {
    const QByteArray good = ProjectDocument::save(ProjectModel());
    const QByteArray version = "\"version\": 1\n";
    ASSERT_TRUE(good.contains(version));
    const QList<QByteArray> replacements = {"\"version\": 01\n",
                                            "\"version\": -01\n",
                                            "\"version\": +1\n",
                                            "\"version\": 1e400\n",
                                            "\"version\": 1e-400\n",
                                            "\"version\": 1\v\n",
                                            "\"version\": 1\f\n",
                                            "\"version\": 1\xC2\xA0\n",
                                            "\"version\": 1\xC2\x85\n",
                                            "\"version\": 1\xE2\x80\xA8\n",
                                            "\"version\": 1\xE3\x80\x80\n",
                                            "\"version\": 1 \xCC\x81\n",
                                            "\"version\":\v1\n"};
    for (const QByteArray& replacement : replacements) {
        QByteArray file = good;
        file.replace(version, replacement);
        EXPECT_TRUE(openError(file).startsWith(QStringLiteral("The project file is not valid JSON (line ")))
            << file.left(40).toStdString() << " gave " << openError(file).toStdString();
    }
}

// A text's leading U+FEFF comes back as written, whatever other texts of the file
// hold next to their quotes.
TEST(ProjectDocument, KeepsALeadingByteOrderMarkWhateverElseTheFileHolds) {
    const QString acme = QStringLiteral("\uFEFFAcme");
    for (const QString& other : {QStringLiteral("Plain"), QStringLiteral("\u0301Marked"),
                                 QStringLiteral("Prepended\u0600"), QStringLiteral("\uFEFF")}) {
        ProjectModel m;
        ProfileMetadata meta = m.metadata();
        meta.organization = acme;
        meta.displayName = other;
        m.setMetadata(meta);
        const QByteArray file = ProjectDocument::save(m);
        const std::unique_ptr<ProjectModel> read = ProjectDocument::open(file);
        EXPECT_EQ(read->metadata().organization, acme) << other.toStdString();
        EXPECT_EQ(read->metadata().displayName, other) << other.toStdString();
        EXPECT_EQ(ProjectDocument::save(*read), file);
    }
}
