// The drop zone with real drag events, uploading to the loopback Jamf Pro stand-in.
#include "PickerFixture.h"

#include "editor/pickers/IconDropZone.h"
#include "services/IconDropStatus.h"

#include "support/IconTestImages.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>

namespace {

class IconDropZoneTest : public PickerFixture {
protected:
    QUrl file(const QString& name, const QByteArray& bytes = {}) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.isEmpty() ? IconTestImages::encoded(IconTestImages::ringOnWhite(), "png") : bytes);
        return QUrl::fromLocalFile(path);
    }
    // A drag enters, then drops; whether each was accepted.
    std::pair<bool, bool> dragAndDrop(IconDropZone& zone, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&zone, &enter);
        const bool entered = enter.isAccepted();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&zone, &drop);
        return {entered, drop.isAccepted()};
    }
};

} // namespace

TEST_F(IconDropZoneTest, TheFirstLocalImageOfADropIsTaken) {
    const QUrl png = file("logo.png");
    const QUrl text = file("notes.txt", "x");
    const QUrl caps = file("LOGO.PNG");
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QString taken;
    };
    const QList<Case> cases{
        {"image and text", {png, text}, png.toLocalFile()},
        {"text first", {text, png}, png.toLocalFile()},
        {"capital extension", {caps}, caps.toLocalFile()},
        {"only text", {text}, {}},
        {"a folder", {QUrl::fromLocalFile(dir.path())}, {}},
        {"tiff and webp", {file("a.tiff", "x"), file("a.webp", "x")}, {}},
        {"not a local file", {QUrl("https://example.com/logo.png")}, {}},
        {"a remote one first", {QUrl("https://example.com/logo.png"), png}, png.toLocalFile()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconDropZone::imageToTake(c.urls), c.taken) << c.what;
}

TEST_F(IconDropZoneTest, ARefusedDropChangesNothingAndHoverTintsTheZone) {
    IconDropZone zone(context(), true);
    zone.show();
    QSignalSpy uploaded(&zone, &IconDropZone::uploaded);
    EXPECT_EQ(dragAndDrop(zone, {file("notes.txt", "x")}), std::make_pair(false, false));
    EXPECT_FALSE(zone.isBusy());
    EXPECT_FALSE(zone.messageShown());
    EXPECT_EQ(zone.rowText(), "Drop an image here to upload it to Jamf Pro (fitted to 512×512)");

    QMimeData data;
    data.setUrls({file("logo.png")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&zone, &enter);
    EXPECT_TRUE(zone.isTargeted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&zone, &leave);
    EXPECT_FALSE(zone.isTargeted());
    EXPECT_EQ(uploaded.count(), 0);
}

TEST_F(IconDropZoneTest, ADropUploadsShowsProgressAndHandsOnTheAddress) {
    connect(server);
    IconDropZone zone(context(), false);
    zone.show();
    QSignalSpy uploaded(&zone, &IconDropZone::uploaded);
    EXPECT_EQ(dragAndDrop(zone, {file("Banner.png")}), std::make_pair(true, true));
    EXPECT_TRUE(zone.isBusy());
    // While busy another drop is refused, so one address comes back per drop.
    EXPECT_EQ(dragAndDrop(zone, {file("other.png")}), std::make_pair(false, false));
    ASSERT_TRUE(waitFor([&] { return zone.rowText() == "Uploading Banner.png…" || !zone.isBusy(); }));
    ASSERT_TRUE(waitFor([&] { return !zone.isBusy(); }));
    ASSERT_EQ(uploaded.count(), 1);
    EXPECT_EQ(uploaded.first().first().toString(), project.iconLibrary().last().url);
    EXPECT_EQ(server.icons.size(), 1);
    EXPECT_EQ(server.icons.first().name, "Banner.png"); // sent as it is
    EXPECT_FALSE(zone.messageShown());
    EXPECT_EQ(zone.rowText(), "Drop an image here to upload it to Jamf Pro (served at up to 512 px)");
}

TEST_F(IconDropZoneTest, AFailureShowsUnderThePromptInTheErrorColour) {
    IconDropZone zone(context(), true);
    zone.show();
    QSignalSpy uploaded(&zone, &IconDropZone::uploaded);
    EXPECT_TRUE(zone.takeDrop({file("logo.png")}));
    ASSERT_TRUE(waitFor([&] { return !zone.isBusy(); }));
    EXPECT_TRUE(zone.messageShown());
    EXPECT_EQ(zone.messageText(), "Icon upload needs a Jamf Pro connection");
    EXPECT_TRUE(zone.status().isError());
    EXPECT_EQ(zone.rowText(), zone.prompt());
    EXPECT_EQ(uploaded.count(), 0);

    connect(server);
    server.route("POST", "/api/v1/icon", [](const StubRequest&) { return StubResponse::text("", 401); });
    EXPECT_TRUE(zone.takeDrop({file("logo.png")}));
    ASSERT_TRUE(waitFor([&] { return !zone.isBusy(); }));
    EXPECT_EQ(zone.messageText(), "logo.png: HTTP 401.");
    EXPECT_EQ(uploaded.count(), 0);
}
