/*
 * Runs an upload controller against a stub Jamf Pro server, with files written to a temporary
 * folder. A batch is sorted by name and sent one file at a time, and each finished icon is
 * recorded in both the project and the icon library. Tests wait for the returned task with await
 * before they check the results, except where a batch must still be running. Some replace a stub
 * route to provoke a refusal or a repeated identifier. Host matching and the CSV text are checked
 * through static calls that need no server.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "model/ProjectModel.h"
#include "model/Uuid.h"
#include "services/IconLibraryStore.h"
#include "services/IconUploadController.h"
#include "services/JamfProClient.h"
#include "support/IconTestImages.h"
#include "support/JamfProStubServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using State = IconUploadController::ItemState;

namespace {

class IconUploadControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the now member through this, so TearDown must reset the source before
        // the fixture is destroyed; otherwise the clock would call into a dead object.
        Clock::setSource([this] { return now; });
    }
    void TearDown() override { Clock::setSource({}); }

    std::shared_ptr<JamfProClient> client() {
        return JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                     JamfProClient::sharedSession());
    }
    // Writes a picture that really decodes, which matters to batches that ask for resizing, since
    // those open the image first.
    QString png(const QString& name) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(qRgb(0, 200, 0));
        return write(name, IconTestImages::encoded(image, "png"));
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT_TRUE and not ASSERT_TRUE, because an ASSERT can't be used in a function that
        // returns a value. The path is returned even when the open failed.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The names come in the order in which the stub's icons container is walked, and the order
    // checks below rely on that.
    QStringList uploadedNames() const {
        QStringList names;
        for (const auto& icon : server.icons)
            names << icon.name;
        return names;
    }

    QDateTime now = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QTemporaryDir dir;
    JamfProStubServer server;
    ProjectModel project;
    // Members are built in declaration order: dir must come before library, and library before the
    // controller that is constructed from it.
    IconLibraryStore library{dir.filePath(QStringLiteral("shared-library.json"))};
    IconUploadController controller{library};
};

UploadedIcon record(const QString& id, const QString& server, const QString& name) {
    return {id,
            name,
            "https://" + server + "/icon/" + id,
            name,
            "https://" + server,
            QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC)};
}

} // namespace

TEST_F(IconUploadControllerTest, UploadsInNameOrderOneAtATimeAndRecordsEachIcon) {
    const QStringList files{png("b.png"), png("A.png"), png("a.png")};
    // Every change of the list must show the one-at-a-time order.
    QObject::connect(&controller, &IconUploadController::itemsChanged, [&] {
        // Both flags start afresh on every signal and describe the items already passed. A valid
        // list reads finished, then at most one uploading, then queued: done, uploading, queued
        // passes, while queued, done fails on the second item.
        bool seenUploading = false;
        bool seenQueued = false;
        for (const auto& item : controller.items()) {
            const auto kind = item.state.kind;
            if (kind == State::Kind::queued) {
                seenQueued = true;
            } else {
                EXPECT_FALSE(seenQueued) << "a file after a queued one has started";
                if (kind == State::Kind::uploading) {
                    EXPECT_FALSE(seenUploading) << "two uploads at once";
                    seenUploading = true;
                } else {
                    EXPECT_FALSE(seenUploading) << "a finished file after the running one";
                }
            }
        }
    });
    await(controller.upload(files, client(), &project, false, false));

    EXPECT_FALSE(controller.isRunning());
    EXPECT_EQ(uploadedNames(), (QStringList{"A.png", "a.png", "b.png"}));
    ASSERT_EQ(controller.items().size(), 3);
    EXPECT_TRUE(controller.items().at(0).fileURL.endsWith("/A.png"));
    for (const auto& item : controller.items()) {
        EXPECT_EQ(item.state.kind, State::Kind::done);
        // The item has a UUID of its own, apart from the identifier the server gives the icon.
        EXPECT_TRUE(Uuid::isUuidText(item.id));
    }
    EXPECT_EQ(controller.items().at(2).state.icon.originalFileName, "b.png");
    EXPECT_EQ(project.iconLibrary().size(), 3);
    // Filtering by the stub's address finds the icon, so the recorded server must have the same
    // host as the address the client was given.
    EXPECT_TRUE(library.icons(server.baseURL()).contains(controller.items().at(1).state.icon));
}

TEST_F(IconUploadControllerTest, AFailedFileDoesNotStopTheBatch) {
    const QStringList files{write("bad.png", "not an image"), png("good.png")};
    // Resizing is switched on so that bad.png has to be decoded, which is where it fails. It also
    // sorts before good.png, so the failure comes first and the batch must get past it.
    await(controller.upload(files, client(), &project, true, true));
    ASSERT_EQ(controller.items().size(), 2);
    EXPECT_EQ(controller.items().at(0).state, State::failed("Could not open image: bad.png"));
    EXPECT_EQ(controller.items().at(1).state.kind, State::Kind::done);
    EXPECT_EQ(uploadedNames(), QStringList{"good.png"});

    // A refused upload is reported with the server's answer.
    server.route("POST", "/api/v1/icon",
                 [](const StubRequest&) { return StubResponse::text("too big", 413); });
    await(controller.upload({png("c.png")}, client(), &project, false, false));
    // A new batch replaces the item list, so index 0 is now c.png and no longer bad.png.
    EXPECT_EQ(controller.items().at(0).state, State::failed("HTTP 413. too big"));
    // Still only good.png: a failed upload adds no record to the project.
    EXPECT_EQ(project.iconLibrary().size(), 1);
}

TEST_F(IconUploadControllerTest, ASecondBatchWhileOneRunsIsIgnored) {
    // The task is kept and not awaited. The item list and the running flag are already set when
    // upload returns, which the next lines depend on.
    auto running = controller.upload({png("one.png"), png("two.png")}, client(), &project, false, false);
    ASSERT_TRUE(controller.isRunning());
    const QString firstID = controller.items().at(0).id;
    // The task of an ignored batch still completes, so it can be awaited. The unchanged first
    // identifier shows that the running list wasn't rebuilt.
    await(controller.upload({png("three.png")}, client(), &project, false, false));
    EXPECT_EQ(controller.items().size(), 2);
    EXPECT_EQ(controller.items().at(0).id, firstID);
    await(std::move(running));
    EXPECT_EQ(uploadedNames(), (QStringList{"one.png", "two.png"}));

    // An empty batch empties the list and still runs for its duration.
    QList<bool> running_;
    // Connected after the first batch has ended, so only the two changes of the empty batch are
    // collected.
    QObject::connect(&controller, &IconUploadController::isRunningChanged,
                     [&] { running_ << controller.isRunning(); });
    await(controller.upload({}, client(), &project, false, false));
    EXPECT_TRUE(controller.items().isEmpty());
    EXPECT_EQ(running_, (QList<bool>{true, false}));
}

TEST_F(IconUploadControllerTest, TheSameIdentifierTwiceLeavesTheLaterRecord) {
    server.route("POST", "/api/v1/icon",
                 [](const StubRequest&) { return StubResponse::json(R"({"id":5})", 201); });
    // Each POST is answered with identifier 5, so icon 5 must already exist for the lookup that
    // follows an upload.
    server.icons.insert(5, {"five.png", "image/png", "x"});
    await(controller.upload({png("first.png"), png("second.png")}, client(), &project, false, false));
    ASSERT_EQ(project.iconLibrary().size(), 1);
    // Both uploads give icon 5 on one host, so the second replaces the first. The server describes
    // both as five.png; only the local file name tells them apart.
    EXPECT_EQ(project.iconLibrary().first().originalFileName, "second.png");
}

TEST_F(IconUploadControllerTest, InsertMatchesIdentifierAndServerHostInTheProject) {
    // Icon 9 of one server is not icon 9 of another: both stay in the project.
    project.setIconLibrary(
        {record("9", "a.example.com", "old.png"), record("1", "a.example.com", "keep.png")});
    // A.example.com and a.example.com are one host, so this replaces old.png and moves to the end,
    // behind keep.png. Icon 9 of b.example.com is then appended as a third record.
    IconUploadController::insert(record("9", "A.example.com", "again.png"), project, library);
    IconUploadController::insert(record("9", "b.example.com", "new.png"), project, library);
    ASSERT_EQ(project.iconLibrary().size(), 3);
    EXPECT_EQ(project.iconLibrary().at(0).name, "keep.png");
    EXPECT_EQ(project.iconLibrary().at(1).name, "again.png");
    EXPECT_EQ(project.iconLibrary().at(2).name, "new.png");
    // The library tells the two servers apart and keeps both.
    EXPECT_EQ(library.icons(QStringLiteral("a.example.com")).count(record("9", "A.example.com", "again.png")),
              1);
    EXPECT_EQ(library.icons(QStringLiteral("b.example.com")).count(record("9", "b.example.com", "new.png")),
              1);
}

TEST_F(IconUploadControllerTest, AGivenLibraryReceivesTheUploads) {
    // Hides the fixture's library inside this test, so the upload must land in the store handed to
    // this controller.
    IconLibraryStore library(dir.filePath(QStringLiteral("library.json")));
    IconUploadController own(library);
    await(own.upload({png("logo.png")}, client(), &project, false, false));
    ASSERT_EQ(library.icons().size(), 1);
    EXPECT_EQ(library.icons().first().originalFileName, "logo.png");
    EXPECT_EQ(project.iconLibrary(), library.icons());
}

TEST(IconUploadControllerCsv, QuotesEveryFieldAndDoublesQuotationMarks) {
    // The header row is written without quotes, and an empty list still gives that row with its
    // newline.
    EXPECT_EQ(IconUploadController::csv({}), "Original File Name,Icon ID,Uploaded Icon Name,Icon URL\n");
    UploadedIcon odd = record("12", "jamf.example.com", "Logo, \"final\".png");
    // Makes the first and third columns differ, so that swapped name fields would show.
    odd.originalFileName = "plain.png";
    // The quotation marks around final are doubled inside the quoted field, and the comma after
    // Logo stays part of the value.
    EXPECT_EQ(IconUploadController::csv({odd, record("3", "x.example.com", "x")}),
              "Original File Name,Icon ID,Uploaded Icon Name,Icon URL\n"
              "\"plain.png\",\"12\",\"Logo, \"\"final\"\".png\",\"https://jamf.example.com/icon/12\"\n"
              "\"x\",\"3\",\"x\",\"https://x.example.com/icon/3\"\n");
}
