#include "AppBundles.h"
#include "Golden.h"

#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"
#include "support/ScriptedPanels.h"

#include "look/KindBadge.h"
#include "look/SegmentedPicker.h"
#include "model/PlistCodec.h"
#include "model/Uuid.h"
#include "platform/PlistFile.h"
#include "toolkit/OutputBox.h"
#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/AppDropZone.h"
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;

namespace {

QString fixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/profile_helpers/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class PayloadBuilderPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Uuid::setSource(
            [this] { return QString("00000000-0000-4000-8000-%1").arg(++m_next, 12, 10, QChar('0')); });
        // codesign as a Mac answers it: a Developer ID app, an ad-hoc signed one
        // (its implicit requirement printed as a comment) and an unsigned one.
        runner.userHandler = [](const QString&, const QStringList& args) -> ShellResult {
            const QString bundle = args.last();
            const bool details = args.first() == QLatin1String("-dvv");
            if (bundle.contains(QLatin1String("Plain")))
                return {{}, bundle + ": code object is not signed at all", 1};
            if (bundle.contains(QLatin1String("AdHoc")))
                return details ? ShellResult{{}, fixture("codesign-dvv-adhoc.txt"), 0}
                               : ShellResult{fixture("codesign-d-r-adhoc.txt"), {}, 0};
            if (details)
                return {{}, fixture("codesign-dvv-team.txt"), 0};
            const QString id = QFileInfo(bundle).completeBaseName().toLower();
            return {
                QStringLiteral("Executable=%1/Contents/MacOS/x\ndesignated => identifier \"com.example.%2\" "
                               "and anchor apple generic and certificate leaf[subject.OU] = ABCDE12345\n")
                    .arg(bundle, id),
                {},
                0};
        };
        tools.runner = &runner;
        tools.panels = &panels;
        const ToolContext context =
            tools.context(QStringLiteral("payloadBuilder"), QStringLiteral("Payload Builder"));
        page = std::make_unique<PayloadBuilderPage>(context);
    }
    void TearDown() override { Uuid::setSource({}); }

    QString app(const QString& name) {
        const QString path = dir.filePath(name + ".app");
        AppBundles::makeXml(
            path, {{"CFBundleName", name}, {"CFBundleIdentifier", "com.example." + name.toLower()}});
        return path;
    }
    void add(const QStringList& paths, int expectedCount) {
        model().add(paths);
        ASSERT_TRUE(waitUntil([&] { return model().state().apps.size() == expectedCount; }));
    }
    PayloadBuilderModel& model() { return page->model(); }
    template <typename T = QWidget> T* find(const QString& name) {
        T* w = page->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    bool shown(const QString& name) { return find(name) && find(name)->isVisibleTo(page.get()); }
    bool cardShown(const QString& title) {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == title.toUpper())
                return label->parentWidget()->isVisibleTo(page.get());
        ADD_FAILURE() << "no card " << title.toStdString();
        return false;
    }
    void choose(const QString& name, const QString& text) {
        auto* box = find<QComboBox>(name);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void setKind(int index) { find<SegmentedPicker>("payload.kind")->segment(index)->click(); }
    void setFormat(int index) { find<SegmentedPicker>("payload.format")->segment(index)->click(); }
    OutputBox* output() { return find<OutputBox>("payload.output"); }

    QTemporaryDir dir;
    FakeCommandRunner runner;
    ScriptedPanels panels;
    TestToolContext tools;
    std::unique_ptr<PayloadBuilderPage> page;

private:
    int m_next = 0;
};

} // namespace

TEST_F(PayloadBuilderPageTest, AddsOnlyAppsAndEachBundleIDOnceFromInspection) {
    EXPECT_EQ(output()->text(), "");
    EXPECT_EQ(model().emptyMessage(), "Add an app and set at least one value.");
    EXPECT_EQ(model().caption(), "PPPC profile (.mobileconfig)");
    const QString notes = dir.filePath("notes.txt");
    AppBundles::writeFile(notes, "hello");
    const QString notABundle = dir.filePath("Empty.app");
    QDir().mkpath(notABundle);
    const QString first = app("First");
    add({notes, notABundle, first, app("Second"), first}, 2);
    // Two adds at once still list the app once.
    model().add({first});
    model().add({first});
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 10; }));
    const QList<AppEntry>& apps = model().state().apps;
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].name, "First");
    EXPECT_EQ(apps[0].teamID, "ABCDE12345");
    EXPECT_EQ(apps[1].bundleID, "com.example.second");
    EXPECT_EQ(model().selected(), apps[0].id) << "the first app added is selected";
    EXPECT_EQ(find<QComboBox>("payload.app")->currentText(), "First");
}

TEST_F(PayloadBuilderPageTest, ADropIsAlwaysTakenAndAddsTheAppsAmongTheItems) {
    const QString notes = dir.filePath("notes.txt");
    AppBundles::writeFile(notes, "hello");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(app("Dropped"))});
    auto* zone = find<AppDropZone>("payload.dropZone");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(zone->isTargeted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(zone->isTargeted());
    ASSERT_TRUE(waitUntil([&] { return model().state().apps.size() == 1; }));
    EXPECT_EQ(model().state().apps[0].name, "Dropped");
}

TEST_F(PayloadBuilderPageTest, ChooseAppsAsksForSeveralApplicationsAndAddsThem) {
    const QString notes = dir.filePath("notes.txt");
    AppBundles::writeFile(notes, "hello");
    panels.openAnswers = {std::nullopt, QStringList{app("One"), notes, app("Two")}};
    find<QPushButton>("payload.chooseApps")->click();
    ASSERT_EQ(panels.opened.size(), 1);
    EXPECT_TRUE(model().state().apps.isEmpty()) << "a cancelled panel adds nothing";
    const FilePanels::OpenRequest& asked = panels.opened[0];
    EXPECT_TRUE(asked.bundles && asked.multiple);
    EXPECT_EQ(asked.nameFilters, QStringList{"Applications (*.app)"});
    find<QPushButton>("payload.chooseApps")->click();
    ASSERT_TRUE(waitUntil([&] { return model().state().apps.size() == 2; }));
    EXPECT_EQ(model().state().apps[1].name, "Two");
}

TEST_F(PayloadBuilderPageTest, BundleIDFieldOnlyOutsidePPPCAndAddsWithoutDuplicateCheck) {
    EXPECT_FALSE(shown("payload.bundleIDField"));
    setKind(1);
    EXPECT_TRUE(shown("payload.bundleIDField"));
    EXPECT_EQ(model().caption(), "Login Items profile (.mobileconfig)");
    auto* field = find<QLineEdit>("payload.bundleIDField");
    for (const char* typed : {" \t ", "\tcom.example.daemon  ", "com.example.daemon"}) {
        field->setText(QString::fromUtf8(typed));
        find<QPushButton>("payload.addBundleID")->click();
    }
    const QList<AppEntry>& apps = model().state().apps;
    ASSERT_EQ(apps.size(), 2) << "a blank field adds nothing";
    EXPECT_EQ(field->text(), "");
    for (const AppEntry& entry : apps) {
        EXPECT_EQ(entry.name, "com.example.daemon");
        EXPECT_EQ(entry.bundleID, "com.example.daemon");
        EXPECT_FALSE(entry.path || entry.codeRequirement);
    }
    EXPECT_NE(apps[0].id, apps[1].id);
    setKind(2);
    EXPECT_TRUE(shown("payload.bundleIDField"));
}

TEST_F(PayloadBuilderPageTest, RemovingAppsKeepsTheSelectionOnAListedApp) {
    add({app("Alpha"), app("Beta"), app("Gamma")}, 3);
    const QList<AppEntry> apps = model().state().apps;
    model().setSelected(apps[1].id);
    find<QPushButton>("payload.removeApp.com.example.alpha")->click();
    EXPECT_EQ(model().selected(), apps[1].id) << "a selection that is still listed stays";
    find<QPushButton>("payload.removeApp.com.example.beta")->click();
    EXPECT_EQ(model().selected(), apps[2].id);
    find<QPushButton>("payload.removeApp.com.example.gamma")->click();
    EXPECT_FALSE(model().selected());
    EXPECT_TRUE(model().state().apps.isEmpty());
}

TEST_F(PayloadBuilderPageTest, GrantPickersEditTheSelectedAppOnly) {
    add({app("Alpha"), app("Beta")}, 2);
    const QList<AppEntry> apps = model().state().apps;
    auto* camera = find<QComboBox>("payload.grant.Camera");
    QStringList cameraItems;
    for (int i = 0; i < camera->count(); ++i)
        cameraItems << camera->itemText(i);
    EXPECT_EQ(cameraItems, (QStringList{"Not set", "Deny"}));
    EXPECT_EQ(find<QComboBox>("payload.grant.ScreenCapture")->itemText(2), "Let standard user allow");
    EXPECT_EQ(page->findChildren<KindBadge*>().size(), 3);

    choose("payload.grant.SystemPolicyAllFiles", "Allow");
    EXPECT_EQ(model().grant(apps[0].id, "SystemPolicyAllFiles"), Grant::allow);
    EXPECT_EQ(model().grant(apps[1].id, "SystemPolicyAllFiles"), Grant::unset);
    EXPECT_TRUE(output()->text().contains("<string>com.example.alpha</string>"));

    choose("payload.app", "Beta");
    EXPECT_EQ(model().selected(), apps[1].id);
    EXPECT_EQ(find<QComboBox>("payload.grant.SystemPolicyAllFiles")->currentText(), "Not set");
    choose("payload.grant.Camera", "Deny");
    choose("payload.grant.Camera", "Not set");
    EXPECT_EQ(model().state().grants.value(apps[1].id).value("Camera", Grant::deny), Grant::unset);
    EXPECT_FALSE(output()->text().contains("Camera"));
    choose("payload.app", "Alpha");
    EXPECT_EQ(find<QComboBox>("payload.grant.SystemPolicyAllFiles")->currentText(), "Allow");
}

TEST_F(PayloadBuilderPageTest, AnAdHocSignedAppHasNoRequirementAndIsLeftOutOfThePayload) {
    const QString adhoc = dir.filePath("AdHoc.app");
    AppBundles::makeXml(adhoc, {{"CFBundleIdentifier", "de.mse4mac.i01.leser"}});
    add({adhoc}, 1);
    EXPECT_FALSE(model().state().apps[0].codeRequirement);
    bool warned = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text().startsWith("This app has no code requirement"))
            warned = label->isVisibleTo(page.get());
    EXPECT_TRUE(warned);
    choose("payload.grant.Photos", "Allow");
    EXPECT_EQ(model().grant(model().state().apps[0].id, "Photos"), Grant::allow) << "still editable";
    EXPECT_EQ(output()->text(), "");
}

TEST_F(PayloadBuilderPageTest, LoginItemRowsStartFromTheDefaultsAndEditOneFieldAtATime) {
    const QString plain = dir.filePath("Plain.app");
    AppBundles::makeXml(plain, {{"CFBundleName", "Plain"}, {"CFBundleIdentifier", "com.example.plain"}});
    add({app("Team"), plain}, 2);
    setKind(1);
    EXPECT_TRUE(cardShown("Managed login items"));
    EXPECT_FALSE(cardShown("Privacy permissions"));
    EXPECT_TRUE(find<QCheckBox>("payload.login.enabled.com.example.team")->isChecked());
    EXPECT_EQ(find<QComboBox>("payload.login.kind.com.example.team")->currentText(), "Bundle ID");
    EXPECT_EQ(find<QComboBox>("payload.login.kind.com.example.team")->count(), 3);
    EXPECT_FALSE(shown("payload.login.team.com.example.plain")) << "no Team ID, no checkbox";
    ASSERT_TRUE(shown("payload.login.team.com.example.team"));
    find<QCheckBox>("payload.login.team.com.example.team")->setChecked(true);
    choose("payload.login.kind.com.example.team", "Team ID");
    EXPECT_FALSE(shown("payload.login.team.com.example.team"));
    choose("payload.login.kind.com.example.team", "Bundle ID");
    EXPECT_TRUE(shown("payload.login.team.com.example.team"));
    const AppLoginRule rule = model().loginRule(model().state().apps[0].id);
    EXPECT_TRUE(rule.enabled && rule.constrainToTeam);
    find<QCheckBox>("payload.login.enabled.com.example.plain")->setChecked(false);
    EXPECT_EQ(model().loginRule(model().state().apps[1].id),
              (AppLoginRule{false, LoginRuleKind::bundleID, false}));

    // Hand-made rules: two fresh rows of kind Label; removing the first leaves the second.
    find<QPushButton>("payload.addRule")->click();
    find<QPushButton>("payload.addRule")->click();
    QList<QComboBox*> kinds = page->findChildren<QComboBox*>("payload.rule.kind");
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0]->currentText(), "Label");
    EXPECT_EQ(kinds[0]->count(), 5);
    const QList<QLineEdit*> values = page->findChildren<QLineEdit*>("payload.rule.value");
    ASSERT_EQ(values.size(), 2);
    QLineEdit* second = values[1];
    second->setText("com.example.agent");
    emit second->textEdited("com.example.agent");
    // Typing changes the rule, not which rules there are: the rows stay, the field with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->findChildren<QLineEdit*>("payload.rule.value"), values);
    page->findChildren<QPushButton*>("payload.rule.remove")[0]->click();
    ASSERT_EQ(model().state().manualRules.size(), 1);
    EXPECT_EQ(model().state().manualRules[0].value, "com.example.agent");
    ASSERT_EQ(page->findChildren<QLineEdit*>("payload.rule.value").size(), 1);
    EXPECT_EQ(page->findChildren<QLineEdit*>("payload.rule.value")[0]->text(), "com.example.agent");
    EXPECT_TRUE(output()->text().contains("<string>com.example.agent</string>"));
}

TEST_F(PayloadBuilderPageTest, NotificationBlocksDefaultToAllOnAndBanner) {
    setKind(2);
    bool hint = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == "Add an app to set its notifications.")
            hint = label->isVisibleTo(page.get());
    EXPECT_TRUE(hint);
    add({app("Chat")}, 1);
    for (const char* field : {"enabled", "center", "lockScreen", "badges", "sounds"})
        EXPECT_TRUE(find<QCheckBox>(QString("payload.notif.%1.com.example.chat").arg(field))->isChecked());
    EXPECT_EQ(find<QComboBox>("payload.notif.alertType.com.example.chat")->currentText(), "Banner");
    find<QCheckBox>("payload.notif.enabled.com.example.chat")->setChecked(false);
    EXPECT_TRUE(find<QCheckBox>("payload.notif.sounds.com.example.chat")->isEnabled());
    choose("payload.notif.alertType.com.example.chat", "Persistent");
    EXPECT_EQ(model().notifSettings(model().state().apps[0].id),
              (NotifSettings{false, true, true, 2, true, true}));
}

TEST_F(PayloadBuilderPageTest, DeclarationCardsFollowKindAndFormat) {
    const struct {
        int kind;
        int format;
        bool consent;
        bool legacy;
        QString legacyTitle;
        QString names;
    } cases[] = {
        {0, 0, false, false, "Also wrap the profile (optional)", "Privacy Services"},
        {1, 0, false, false, "Wrap the profile in a legacy declaration", ""},
        {0, 1, true, true, "Also wrap the profile (optional)", "Privacy key can't cover"},
        {1, 1, false, true, "Wrap the profile in a legacy declaration", "managed login items"},
        {2, 1, false, true, "Wrap the profile in a legacy declaration", "notification settings"},
    };
    for (const auto& c : cases) {
        setKind(c.kind);
        setFormat(c.format);
        EXPECT_EQ(cardShown("Privacy consent (macOS 27 declaration)"), c.consent) << c.kind << c.format;
        EXPECT_EQ(cardShown(c.legacyTitle), c.legacy) << c.kind << c.format;
        if (c.legacy) {
            bool named = false;
            for (QLabel* label : page->findChildren<QLabel*>())
                named |= label->isVisibleTo(page.get()) && label->text().contains(c.names);
            EXPECT_TRUE(named) << c.names.toStdString();
        }
    }
    EXPECT_EQ(model().caption(), "Notifications declarations (JSON)");
    EXPECT_EQ(model().emptyMessage(), "Add an app first.");
}

TEST_F(PayloadBuilderPageTest, PrivacyConsentValuesAndTheURLRule) {
    setFormat(1);
    EXPECT_FALSE(shown("payload.privacy.Location")) << "no app, only the text and the field";
    EXPECT_EQ(find<QLineEdit>("payload.justification")->text(),
              "Your IT team needs this so the app works as expected.");
    const QString adhoc = dir.filePath("AdHoc.app");
    AppBundles::makeXml(adhoc, {{"CFBundleName", "Leser"}, {"CFBundleIdentifier", "de.mse4mac.i01.leser"}});
    add({app("Maps"), adhoc}, 2);
    const QString maps = model().state().apps[0].id;
    auto* location = find<QComboBox>("payload.privacy.Location");
    EXPECT_EQ(location->currentText(), "None");
    choose("payload.privacy.Location", "While using");
    EXPECT_EQ(model().privacyValue(maps, "Location"), "WhileUsing");
    choose("payload.privacy.Camera", "Allow");
    choose("payload.privacy.Camera", "None");
    EXPECT_EQ(model().state().privacy.value(maps).value("Camera"), "None");
    EXPECT_TRUE(output()->text().contains("\"Location\": \"WhileUsing\""));

    choose("payload.app", "Leser");
    EXPECT_FALSE(shown("payload.privacy.Location"));
    bool warned = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        warned |= label->isVisibleTo(page.get()) &&
                  label->text() ==
                      "Leser has no code requirement, so it can't be identified. Drop the installed app.";
    EXPECT_TRUE(warned);

    auto* url = find<QLineEdit>("payload.legacyURL");
    const std::pair<const char*, bool> urls[] = {{"", false},
                                                 {"HTTPS://example.com/p.mobileconfig", false},
                                                 {"http://example.com/p.mobileconfig", true},
                                                 {" https://example.com/p.mobileconfig", true}};
    for (const auto& [typed, warns] : urls) {
        url->setText(typed);
        emit url->textEdited(typed);
        EXPECT_EQ(shown("payload.legacyURLWarning"), warns) << typed;
    }
    EXPECT_EQ(find<QLabel>("payload.legacyURLWarning")->text(), "The URL has to start with https://");
}

TEST_F(PayloadBuilderPageTest, SavesExactlyTheGeneratedProfileAndDeclarations) {
    add({app("Alpha")}, 1);
    choose("payload.grant.SystemPolicyAllFiles", "Allow");
    choose("payload.grant.Camera", "Deny");
    auto press = [&](const QString& title) {
        for (QPushButton* b : output()->findChildren<QPushButton*>())
            if (b->text() == title)
                b->click();
    };
    auto save = [&](const QString& name) {
        press("Save to Desktop");
        QFile file(QDir::homePath() + "/Desktop/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };
    const QString name = model().state().fileName();
    EXPECT_TRUE(name.startsWith("PPPC-") && name.endsWith(".mobileconfig"));
    const QByteArray profile = save(name);
    EXPECT_EQ(profile, output()->text().toUtf8()) << "no header in front of the profile";
    EXPECT_EQ(profile, golden("payload-page.mobileconfig"));
    const auto parsed = PlistFile::decode(profile);
    ASSERT_TRUE(parsed && parsed->isDict());
    press("Copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), profile) << "Copy takes the same bytes";

    setFormat(1);
    choose("payload.privacy.Camera", "Allow");
    const QString jsonName = model().state().fileName();
    EXPECT_TRUE(jsonName.startsWith("PPPC-declarations-") && jsonName.endsWith(".json"));
    const QByteArray json = save(jsonName);
    EXPECT_EQ(json, golden("payload-page-declarations.json"));
    press("Copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), json);
    QJsonParseError error;
    EXPECT_TRUE(QJsonDocument::fromJson(json, &error).isArray()) << error.errorString().toStdString();
}

TEST_F(PayloadBuilderPageTest, SendInputsFollowTheKind) {
    QSignalSpy spy(page.get(), &PayloadBuilderPage::sendInputsChanged);
    add({app("Alpha")}, 1);
    setKind(1);
    ASSERT_FALSE(spy.isEmpty());
    const QString name = spy.last().at(1).toString();
    EXPECT_TRUE(name.startsWith("Brisvale Login Items ")) << name.toStdString();
    EXPECT_EQ(model().proposedBlueprintName(QDate(2025, 6, 30)), "Brisvale Login Items 2025-06-30");
    EXPECT_EQ(spy.last().at(0).toList(), model().state().blueprintComponents());
    EXPECT_FALSE(spy.last().at(0).toList().isEmpty());
}
