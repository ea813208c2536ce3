#include "JamfProPageFixture.h"

#include "support/AwaitTask.h"
#include "support/IconTestImages.h"

#include "exec/Exporter.h"
#include "look/LookButton.h"
#include "services/KeychainError.h"
#include "tools/jamf/IconBatch.h"
#include "tools/jamf/IconConnection.h"
#include "tools/jamf/pages/IconUploaderPage.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using PageTestKit::find;
using PageTestKit::waitUntil;

namespace {

class IconUploaderTest : public JamfProPageFixture {
protected:
    void SetUp() override {
        JamfProPageFixture::SetUp();
        // A test that takes the Desktop away leaves none for the next one: made anew each time.
        desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir().mkpath(desktop);
        for (const QString& name : QDir(desktop).entryList(QDir::Files))
            QFile::remove(QDir(desktop).filePath(name));
        page = std::make_unique<IconUploaderPage>(context("iconUploader", "Icon Uploader"));
        page->show();
    }

    void file(const QString& name, const QByteArray& bytes) {
        QFile f(icons.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray png() const { return IconTestImages::encoded(IconTestImages::logoOnWhite(4), "png"); }
    void runBatch() {
        page->batch().setFolder(icons.path());
        find<QPushButton>(*page, "icons.upload")->click();
        ASSERT_TRUE(waitUntil([&] { return !page->batch().running(); }, 20000));
    }
    QString table(const QString& name) const {
        QFile f(QDir(desktop).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    static QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    QString desktop;
    QTemporaryDir icons;
    std::unique_ptr<IconUploaderPage> page;
};

} // namespace

TEST_F(IconUploaderTest, OnlyImagesDirectlyInTheFolderAreTakenInCodePointOrder) {
    for (const char* name :
         {"b.PNG", "A.jpg", ".hidden.gif", "c.heic", "notes.txt", "Icon10.png", "Icon2.png"})
        file(name, "x");
    QDir(icons.path()).mkdir("more");
    QDir(icons.path()).mkdir("folder.png");
    QStringList names;
    for (const QString& path : IconBatch::imageFiles(icons.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{".hidden.gif", "A.jpg", "Icon10.png", "Icon2.png", "b.PNG", "folder.png"}));
}

TEST_F(IconUploaderTest, ABatchUploadsEveryIconAndLogsAndTablesThemInNameOrder) {
    file("Safari.jpeg", IconTestImages::encoded(IconTestImages::logoOnWhite(4), "jpg"));
    file("broken.png", "not an image");
    file("a,\"quoted\".png", png());
    QDir(icons.path()).mkdir("folder.png");
    runBatch();

    QStringList uploaded;
    for (const auto& icon : server.icons)
        uploaded << icon.name;
    EXPECT_EQ(uploaded.size(), 2);
    EXPECT_TRUE(uploaded.contains("Safari.png")) << uploaded.join('|').toStdString();
    // Uploads run side by side, so which icon got which number is the server's
    // order; the log and the table follow the file names.
    const QString name = "JamfIconURLs-" + today() + ".csv";
    const QRegularExpression log(
        QRegularExpression::anchoredPattern("OK    Safari\\.jpeg  id [12]\n"
                                            "OK    a,\"quoted\"\\.png  id [12]\n"
                                            "FAIL  broken\\.png: Could not open image: broken\\.png\n"
                                            "FAIL  folder\\.png: Could not open image: folder\\.png\n"
                                            "\n2 of 4 uploaded\\. URLs saved to Desktop/" +
                                            QRegularExpression::escape(name)));
    EXPECT_TRUE(log.match(page->batch().log()).hasMatch()) << page->batch().log().toStdString();
    const QString csv = table(name);
    EXPECT_TRUE(csv.startsWith("filename,icon_id,url\n\"Safari.jpeg\",\"")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("\n\"a,\"\"quoted\"\".png\",\"")) << csv.toStdString();
    EXPECT_EQ(csv.count('\n'), 3);

    // A second batch the same day keeps the first table.
    runBatch();
    EXPECT_TRUE(page->batch().log().endsWith("URLs saved to Desktop/JamfIconURLs-" + today() + "-2.csv"));
    EXPECT_EQ(table(name), csv);
}

TEST_F(IconUploaderTest, NothingIsSentWithoutImagesOrWithoutAUsableConnection) {
    file("notes.txt", "x");
    runBatch();
    EXPECT_EQ(page->batch().log(), "No PNG, JPG or GIF files in that folder.");
    file("a.png", png());
    vault.items.clear();
    runBatch();
    EXPECT_EQ(page->batch().log(), "No usable connection: The active connection has no saved secret.");
    vault.failGet = KeychainError::locked();
    runBatch();
    EXPECT_EQ(page->batch().log(), "No usable connection: " + KeychainError::locked().message());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(QDir(desktop).entryList(QDir::Files).isEmpty());

    await(store.remove(connection));
    EXPECT_FALSE(find<QPushButton>(*page, "icons.upload")->isEnabled());
    await(page->connection().test());
    EXPECT_EQ(page->connection().status(), "Failed: No active Jamf Pro connection.");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(IconUploaderTest, TheConnectionCardSavesTestsAndDeletesConnections) {
    await(store.remove(connection));
    vault.items.clear();
    auto* picker = find<QComboBox>(*page, "icons.connection");
    EXPECT_EQ(picker->currentText(), "No connections");
    EXPECT_FALSE(find<QPushButton>(*page, "icons.edit")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(*page, "icons.test")->isEnabled());

    IconConnection& card = page->connection();
    find<QPushButton>(*page, "icons.add")->click();
    auto type = [&](const char* id, const QString& text) {
        auto* edit = find<QLineEdit>(*page, id);
        edit->setText(QString());
        edit->insert(text); // as typed, so the edit signals reach the card
    };
    type("icons.url", server.baseURL() + "//");
    type("icons.clientID", server.clientID);
    await(card.save());
    EXPECT_EQ(card.status(), "Enter the client secret.");
    type("icons.secret", server.clientSecret);
    await(card.save());
    ASSERT_EQ(store.connections().size(), 1);
    const JamfProConnection saved = store.connections().first();
    EXPECT_EQ(store.activeID(), saved.id);
    EXPECT_EQ(vault.items.value(saved.id), server.clientSecret);
    EXPECT_EQ(picker->currentText(), "127.0.0.1  (127.0.0.1)");
    EXPECT_TRUE(find<QWidget>(*page, "icons.connection")->isVisible());

    await(card.test());
    EXPECT_EQ(card.status(), "Connected.");
    vault.items.insert(saved.id, "wrong");
    await(card.test());
    EXPECT_TRUE(card.status()->startsWith("Failed: HTTP 401.")) << card.status()->toStdString();

    // Another host needs the secret again; Cancel forgets what was typed and keeps the reason.
    card.edit();
    type("icons.url", "https://elsewhere.example.com");
    await(card.save());
    EXPECT_EQ(card.status(), "The server changed. Enter the client secret for it.");
    type("icons.secret", "typed");
    find<QPushButton>(*page, "icons.cancel")->click();
    EXPECT_EQ(card.secretDraft(), QString());
    EXPECT_EQ(find<QLabel>(*page, "icons.status")->text(),
              "The server changed. Enter the client secret for it.");
    EXPECT_EQ(store.connections().first().serverURL, saved.serverURL);

    // Renaming keeps the stored secret.
    card.edit();
    type("icons.name", "Prod");
    await(card.save());
    EXPECT_EQ(picker->currentText(), "Prod  (127.0.0.1)");
    EXPECT_EQ(vault.items.value(saved.id), "wrong");

    // A keychain that keeps the secret keeps the connection too, and says why.
    vault.failRemove = KeychainError::locked();
    card.edit();
    await(card.remove());
    EXPECT_EQ(store.connections().size(), 1);
    EXPECT_EQ(store.activeID(), saved.id);
    EXPECT_EQ(card.status(), "Not removed: the secret couldn't be removed from the Keychain. " +
                                 KeychainError::locked().message());
    EXPECT_EQ(find<QLabel>(*page, "icons.status")->text(), *card.status());
    vault.failRemove.reset();
    card.edit();
    await(card.remove());
    EXPECT_TRUE(store.connections().isEmpty());
    EXPECT_TRUE(vault.items.isEmpty());
}

TEST_F(IconUploaderTest, ThirteenUploadsRunSixAtATimeAndAreLoggedInNameOrderWhateverOrderTheyEnd) {
    for (int i = 1; i <= 13; ++i)
        file(QStringLiteral("Icon%1.png").arg(i, 2, 10, QLatin1Char('0')), png());
    // The first uploads to arrive are answered last, so they finish out of order.
    int posted = 0;
    server.route("POST", "/api/v1/icon", [&](const StubRequest& r) {
        if (!server.authorised(r))
            return StubResponse::json("{}", 401);
        const QRegularExpressionMatch name =
            QRegularExpression("filename=\"([^\"]*)\"").match(QString::fromUtf8(r.body));
        const int id = server.nextIconID++;
        server.icons.insert(id, {name.captured(1), "image/png", {}});
        StubResponse response = StubResponse::json(json({{"id", id}}), 201);
        response.delayMs = std::max(0, 60 - 10 * posted++);
        return response;
    });
    QList<double> steps;
    int mostInFlight = 0;
    QObject::connect(&page->batch(), &IconBatch::changed, page.get(), [&] {
        if (!page->batch().running() || page->batch().progress() == 0)
            return;
        if (steps.isEmpty() || steps.last() != page->batch().progress())
            steps << page->batch().progress();
        mostInFlight =
            std::max(mostInFlight, int(server.requestsTo("/api/v1/icon").size()) - int(steps.size()) + 1);
    });
    runBatch();

    ASSERT_EQ(steps.size(), 13);
    for (int k = 1; k <= 13; ++k)
        EXPECT_DOUBLE_EQ(steps.at(k - 1), double(k) / 13);
    EXPECT_LE(mostInFlight, IconBatch::inFlight);
    QStringList lines = page->batch().log().split('\n');
    ASSERT_EQ(lines.size(), 15);
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(lines.at(i).startsWith(
            QStringLiteral("OK    Icon%1.png  id ").arg(i + 1, 2, 10, QLatin1Char('0'))))
            << lines.at(i).toStdString();
    EXPECT_EQ(lines.last(), "13 of 13 uploaded. URLs saved to Desktop/JamfIconURLs-" + today() + ".csv");
    // Each table row names the icon the server made for that file.
    const QStringList rows = table("JamfIconURLs-" + today() + ".csv").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 14);
    for (int i = 1; i <= 13; ++i) {
        const QStringList fields = rows.at(i).split(',');
        ASSERT_EQ(fields.size(), 3);
        const int id = fields.at(1).mid(1, fields.at(1).size() - 2).toInt();
        EXPECT_EQ(server.icons.value(id).name, QStringLiteral("Icon%1.png").arg(i, 2, 10, QLatin1Char('0')));
    }
}

TEST_F(IconUploaderTest, WhiteBackgroundsAreClearedWhenAskedAndOtherIconsGoUnchanged) {
    file("plain.png", IconTestImages::encoded(IconTestImages::logoOnWhite(0), "png"));
    file("boxed.png", png()); // every corner is black: nothing to clear
    find<QAbstractButton>(*page, "icons.removeWhite")->setChecked(true);
    runBatch();
    EXPECT_TRUE(page->batch().log().startsWith("OK    boxed.png  id ")) << page->batch().log().toStdString();
    QMap<QString, QImage> sent;
    for (const auto& icon : server.icons)
        sent.insert(icon.name, IconTestImages::decodedPng(icon.bytes));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.value("plain.png").size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(sent.value("plain.png").pixel(0, 0)), 0);
    EXPECT_EQ(sent.value("boxed.png").pixel(0, 0), qRgba(0, 0, 0, 255));

    // The choice is read when the batch starts: switching it off once the first upload
    // is on its way leaves the files after the first six cleared all the same.
    server.icons.clear();
    for (int i = 0; i < 8; ++i)
        file(QStringLiteral("plain%1.png").arg(i),
             IconTestImages::encoded(IconTestImages::logoOnWhite(0), "png"));
    server.clearRequests();
    find<QPushButton>(*page, "icons.upload")->click();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/api/v1/icon").isEmpty(); }));
    find<QAbstractButton>(*page, "icons.removeWhite")->setChecked(false);
    ASSERT_TRUE(waitUntil([&] { return !page->batch().running(); }, 20000));
    ASSERT_EQ(server.icons.size(), 10);
    for (const auto& icon : server.icons) {
        if (icon.name.startsWith("plain")) {
            EXPECT_EQ(qAlpha(IconTestImages::decodedPng(icon.bytes).pixel(0, 0)), 0)
                << icon.name.toStdString();
        }
    }
}

TEST_F(IconUploaderTest, WithoutADesktopTheLogNamesTheHomeFolderTheTableWentTo) {
    file("a.png", png());
    ASSERT_TRUE(QDir(desktop).removeRecursively());
    runBatch();
    const QString name = "JamfIconURLs-" + today() + ".csv";
    const QString path = QDir(QDir::homePath()).filePath(name);
    EXPECT_TRUE(page->batch().log().endsWith("1 of 1 uploaded. URLs saved to " + path))
        << page->batch().log().toStdString();
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}

TEST_F(IconUploaderTest, ARefusedUploadIsLoggedWithTheSecretMasked) {
    file("a.png", png());
    server.route("POST", "/api/v1/icon", [&](const StubRequest&) {
        return StubResponse::text("bad client " + server.clientSecret.toUtf8(), 500);
    });
    runBatch();
    const QString log = page->batch().log();
    EXPECT_TRUE(log.startsWith("FAIL  a.png: HTTP 500. bad client ••••\n")) << log.toStdString();
    EXPECT_FALSE(log.contains(server.clientSecret));
    EXPECT_TRUE(log.endsWith("0 of 1 uploaded. URLs saved to Desktop/JamfIconURLs-" + today() + ".csv"));
    EXPECT_EQ(table("JamfIconURLs-" + today() + ".csv"), "filename,icon_id,url\n");
}
