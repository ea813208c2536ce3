// The Jamf Pro icon library sheet: filtering, sources, the scan, uploads, the
// transparent copy, forgetting and the CSV, against the loopback Jamf Pro stand-in.
#include "PickerFixture.h"

#include "editor/pickers/AppInstallerIconGrid.h"
#include "editor/pickers/IconLibraryActions.h"
#include "editor/pickers/IconLibraryScan.h"
#include "editor/pickers/IconTile.h"
#include "editor/pickers/JamfIconLibraryPopover.h"

#include "look/FieldChrome.h"
#include "platform/Defaults.h"
#include "services/IconUploadController.h"
#include "support/IconTestImages.h"
#include "support/ServerAddresses.h"
#include "support/WriteFault.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

using Scan = IconLibraryScan;

UploadedIcon icon(const QString& id, const QString& name, const QString& original, const QString& server) {
    return {id,       name,   "https://cdn.example.com/" + id + ".png",
            original, server, QDateTime::currentDateTimeUtc()};
}

class JamfIconLibraryTest : public PickerFixture {
protected:
    JamfIconLibraryPopover& sheet(JamfIconLibrarySource source = JamfIconLibrarySource::uploaded,
                                  bool done = true) {
        m_sheet = std::make_unique<JamfIconLibraryPopover>(context(), source, done);
        m_sheet->show();
        return *m_sheet;
    }
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = m_sheet->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    void search(const QString& text) {
        auto* field = find<FieldChrome>("jamfLibrary.search");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    QStringList shownIDs() {
        QStringList out;
        for (const UploadedIcon& i : m_sheet->serverIcons())
            if (m_sheet->thumbnail(i.id))
                out << i.id;
        return out;
    }
    void scanned() {
        ASSERT_TRUE(waitFor([&] { return !m_sheet->scan().isScanning(); }));
    }
    // Icons numbered as given, with the stand-in's image bytes.
    void serverHolds(const QList<int>& numbers, const QImage& image = IconTestImages::redDiscOnWhite()) {
        for (int n : numbers)
            server.icons.insert(
                n, {QStringLiteral("icon%1.png").arg(n), "image/png", IconTestImages::encoded(image, "png")});
    }

    std::unique_ptr<JamfIconLibraryPopover> m_sheet;
};

} // namespace

TEST_F(JamfIconLibraryTest, TheSearchTrimsSpacesAndMatchesNameOrOriginalFileIgnoringCase) {
    connect(server);
    library->merge({icon("1", "Chrome.png", "chrome-final.png", server.baseURL()),
                    icon("2", "Slack.png", "Team CHAT.png", server.baseURL()),
                    icon("3", "Other.png", "other.png", "https://elsewhere.example.com")});
    auto& s = sheet();
    EXPECT_EQ(shownIDs(), (QStringList{"1", "2"})); // only the active server's
    search("   ");
    EXPECT_EQ(shownIDs(), (QStringList{"1", "2"}));
    search("chat");
    EXPECT_EQ(shownIDs(), QStringList{"2"});
    search("CHROME");
    EXPECT_EQ(shownIDs(), QStringList{"1"});
    search("zoom  ");
    EXPECT_TRUE(shownIDs().isEmpty());
    EXPECT_EQ(s.emptyText(), "No icon matches \"zoom  \"");
    EXPECT_EQ(find<QLabel>("jamfLibrary.count")->text(), "2 in library");
    // The thumbnail carries its address and hands it on.
    search("");
    QSignalSpy picked(&s, &JamfIconLibraryPopover::picked);
    IconTile* tile = s.thumbnail("2");
    EXPECT_EQ(tile->toolTip(), "https://cdn.example.com/2.png");
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toString(), "https://cdn.example.com/2.png");
}

TEST_F(JamfIconLibraryTest, TheInitialSourceAppliesOnceAndTheHeaderFollowsTheConnection) {
    connect(server, QString::fromLatin1(mainID), QString());
    library->merge({icon("1", "a.png", "a.png", server.baseURL())});
    auto& s = sheet(JamfIconLibrarySource::appInstallers, false);
    EXPECT_EQ(s.source(), JamfIconLibrarySource::appInstallers);
    EXPECT_EQ(find<FieldChrome>("jamfLibrary.search")->placeholderText(),
              "Search apps — Chrome, Zoom, 1Password…");
    EXPECT_EQ(s.findChild<QAbstractButton*>("jamfLibrary.done"), nullptr);
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.source.Jamf Pro icons"), Qt::LeftButton);
    s.hide();
    s.show();
    EXPECT_EQ(s.source(), JamfIconLibrarySource::uploaded);
    EXPECT_EQ(find<FieldChrome>("jamfLibrary.search")->placeholderText(), "Search icons");
    // No name: the host stands in, alone.
    EXPECT_EQ(find<QLabel>("jamfLibrary.serverName")->text(), "127.0.0.1");
    EXPECT_FALSE(find<QLabel>("jamfLibrary.serverHost")->isVisibleTo(&s));

    connections->setActiveID(std::nullopt);
    EXPECT_TRUE(find<QWidget>("jamfLibrary.settings")->isVisibleTo(&s));
    QSignalSpy settings(&s, &JamfIconLibraryPopover::settingsRequested);
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.settings"), Qt::LeftButton);
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(s.uploadDisabledReason(), "Icon upload needs a Jamf Pro connection");
    EXPECT_FALSE(find<QAbstractButton>("jamfLibrary.upload")->isEnabled());
}

// The header names the server the requests reach, and the icons shown are that host's;
// a text the requests refuse shows whole and, having no host, is given every icon.
TEST_F(JamfIconLibraryTest, TheHostIsTheOneTheRequestsReach) {
    library->merge({icon("1", "a.png", "a.png", "https://jamf.example.com"),
                    icon("2", "b.png", "b.png", "https://other.example.com")});
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        connections->setConnections({{QString::fromLatin1(mainID), "Lab", a.typed(), "client"}});
        connections->setActiveID(QString::fromLatin1(mainID));
        auto& s = sheet();
        EXPECT_EQ(find<QLabel>("jamfLibrary.serverHost")->text(),
                  a.expected().value_or(JamfProClient::normalize(a.typed())));
        QStringList ids;
        for (const UploadedIcon& i : s.serverIcons())
            ids << i.id;
        const QStringList expected = !a.expected()                         ? QStringList{"1", "2"}
                                     : *a.expected() == "jamf.example.com" ? QStringList{"1"}
                                                                           : QStringList{};
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(JamfIconLibraryTest, TheProjectsIconsJoinTheLibraryOnAppearance) {
    connect(server);
    project.setIconLibrary({icon("4", "From project.png", "p.png", server.baseURL())});
    sheet();
    EXPECT_EQ(library->icons().size(), 1);
    EXPECT_EQ(library->icons().first().name, "From project.png");
    EXPECT_FALSE(m_sheet->scan().isScanning()); // the server has icons: no automatic scan
}

TEST_F(JamfIconLibraryTest, AnEmptyLibraryScansByItselfOnlyForAJamfProProject) {
    connect(server);
    project.setTarget(MDMTarget::jamfSchool);
    sheet();
    EXPECT_FALSE(m_sheet->scan().isScanning());
    EXPECT_FALSE(find<QAbstractButton>("jamfLibrary.load")->isEnabled());
    EXPECT_EQ(find<QLabel>("jamfLibrary.disabledReason")->text(), "Icon upload needs a Jamf Pro connection");

    project.setTarget(MDMTarget::jamfPro);
    serverHolds({3, 40});
    sheet();
    EXPECT_TRUE(m_sheet->scan().isScanning());
    EXPECT_EQ(m_sheet->emptyText(), "Looking for icons in Jamf Pro…");
    scanned();
    EXPECT_EQ(m_sheet->scan().status(), "2 icons in Jamf Pro.");
    EXPECT_EQ(shownIDs(), (QStringList{"3", "40"}));
    EXPECT_EQ(library->discoveryMark(server.baseURL()), 40);
}

TEST_F(JamfIconLibraryTest, ScanSummaries) {
    EXPECT_EQ(Scan::summaryLine(0, 0, 0), "No icons found in Jamf Pro yet. Upload some below.");
    EXPECT_EQ(Scan::summaryLine(3, 0, 0), "3 icons in Jamf Pro.");
    EXPECT_EQ(Scan::summaryLine(3, 1, 203), "3 icons in Jamf Pro.");
    EXPECT_EQ(Scan::summaryLine(3, 0, 203), "No new icons. 3 in the library.");
    EXPECT_EQ(Scan::progressLine(96, 0), "Looking for icons in Jamf Pro… (96 ids checked)");
    EXPECT_EQ(Scan::progressLine(1024, 12), "12 icons ready · checking for more (1024 ids checked)");
    EXPECT_EQ(Scan::stoppedLine(5), "Stopped. 5 icons in the library; Load from Jamf Pro checks again.");
}

TEST_F(JamfIconLibraryTest, AScanAfterAnUploadStillFindsTheIconsBelowIt) {
    connect(server);
    serverHolds({2, 5});
    // An upload recorded icon 300; the server was never scanned.
    library->merge({icon("300", "Uploaded.png", "u.png", server.baseURL()),
                    icon("abc", "Named.png", "n.png", server.baseURL())});
    serverHolds({300});
    auto& s = sheet();
    EXPECT_FALSE(s.scan().isScanning());
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.load"), Qt::LeftButton);
    s.scanJamfPro(); // a second start while one runs is ignored
    scanned();
    EXPECT_EQ(s.scan().status(), "4 icons in Jamf Pro.");
    EXPECT_EQ(shownIDs(), (QStringList{"300", "abc", "2", "5"}));

    // The next scan starts after the highest icon found; nothing new now.
    server.clearRequests();
    s.scanJamfPro();
    scanned();
    EXPECT_EQ(s.scan().status(), "No new icons. 4 in the library.");
    EXPECT_TRUE(server.requestsTo("/api/v1/icon/5").isEmpty());
    EXPECT_EQ(server.requestsTo("/api/v1/icon/6").size(), 1);
}

TEST_F(JamfIconLibraryTest, StoppingKeepsWhatWasFound) {
    connect(server);
    serverHolds({1, 2, 3, 40});
    auto& s = sheet();
    ASSERT_TRUE(s.scan().isScanning());
    ASSERT_TRUE(waitFor([&] { return library->icons().size() >= 4; }));
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.stop"), Qt::LeftButton);
    scanned();
    EXPECT_EQ(s.scan().status(), "Stopped. 4 icons in the library; Load from Jamf Pro checks again.");
    EXPECT_EQ(library->icons().size(), 4);
}

TEST_F(JamfIconLibraryTest, AScanThatFailsSaysWhy) {
    connect(server);
    server.routePrefix("GET", "/api/v1/icon/",
                       [](const StubRequest&) { return StubResponse::text("", 403); });
    sheet();
    scanned();
    EXPECT_EQ(m_sheet->scan().status(), "Could not read icons from Jamf Pro: HTTP 403.");
    vault.items.remove(mainID);
    m_sheet->scanJamfPro();
    scanned();
    EXPECT_EQ(m_sheet->scan().status(), "The active connection has no client secret. Enter it in Settings.");
}

TEST_F(JamfIconLibraryTest, RemovingTheWhiteBackgroundUploadsATransparentCopyAndPicksIt) {
    EXPECT_EQ(IconLibraryActions::transparentFileName("Logo.png"), "Logo (transparent).png");
    EXPECT_EQ(IconLibraryActions::transparentFileName("Logo"), "Logo (transparent).png");
    EXPECT_EQ(IconLibraryActions::transparentFileName("a.b.jpg"), "a.b (transparent).png");

    connect(server);
    serverHolds({7});
    library->merge({{"7", "Logo.png", server.iconURL(7), "Logo.png", server.baseURL(),
                     QDateTime::currentDateTimeUtc()}});
    auto& s = sheet();
    QSignalSpy picked(&s, &JamfIconLibraryPopover::picked);
    const UploadedIcon source = library->icons().first();
    s.removeBackground(source);
    EXPECT_EQ(s.busyIconID(), "7");
    EXPECT_TRUE(s.thumbnail("7")->isBusy());
    // One removal at a time: the menu item is off for every icon meanwhile.
    std::unique_ptr<QMenu> menu(s.thumbnailMenu(source, nullptr));
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !s.busyIconID(); }));
    ASSERT_EQ(picked.count(), 1);
    ASSERT_EQ(server.icons.size(), 2);
    const auto& copy = server.icons.first(); // the stand-in numbers new icons from 1
    EXPECT_EQ(copy.name, "Logo (transparent).png");
    EXPECT_EQ(copy.mime, "image/png");
    EXPECT_EQ(IconTestImages::decodedPng(copy.bytes).pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(project.iconLibrary().last().originalFileName, "Logo.png");
    EXPECT_EQ(picked.first().first().toString(), project.iconLibrary().last().url);
    EXPECT_EQ(shownIDs().size(), 2); // the source stays beside its copy
    EXPECT_FALSE(s.thumbnail("7")->isBusy());
}

TEST_F(JamfIconLibraryTest, AnIconWithoutWhiteBackgroundIsNotUploaded) {
    connect(server);
    QImage blue(64, 64, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    serverHolds({7}, blue);
    library->merge({{"7", "Blue.png", server.iconURL(7), "Blue.png", server.baseURL(),
                     QDateTime::currentDateTimeUtc()}});
    auto& s = sheet();
    s.removeBackground(library->icons().first());
    ASSERT_TRUE(waitFor([&] { return !s.busyIconID(); }));
    EXPECT_EQ(s.uploadNote(),
              "Could not remove the background: This icon has no white background to remove (its "
              "corners are not opaque white).");
    EXPECT_EQ(server.icons.size(), 1);
    EXPECT_TRUE(project.iconLibrary().isEmpty());

    // An address that leaves the web is never fetched.
    server.route("GET", "/icon-files/7/Blue.png",
                 [](const StubRequest&) { return StubResponse::redirect("file:///etc/hostname"); });
    s.removeBackground(library->icons().first());
    ASSERT_TRUE(waitFor([&] { return !s.busyIconID(); }));
    EXPECT_TRUE(s.uploadNote()->startsWith("Could not remove the background: "));
    EXPECT_EQ(server.icons.size(), 1);
}

TEST_F(JamfIconLibraryTest, ForgettingAnIconTouchesOnlyThatServersRecords) {
    connect(server);
    const UploadedIcon here = icon("9", "Here.png", "h.png", server.baseURL());
    const UploadedIcon there = icon("9", "There.png", "t.png", "https://other.example.com");
    const UploadedIcon keep = icon("1", "Keep.png", "k.png", server.baseURL());
    library->merge({here, there});
    project.setIconLibrary({there, here, keep});
    auto& s = sheet();
    std::unique_ptr<QMenu> menu(s.thumbnailMenu(here, nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions().at(0)->text(), "Remove White Background (uploads a copy)");
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    menu->actions().at(2)->trigger();
    EXPECT_EQ(library->icons(), (QList<UploadedIcon>{there, keep})); // keep joined from the project
    ASSERT_EQ(project.iconLibrary().size(), 2);
    EXPECT_EQ(project.iconLibrary().at(0), there);
    EXPECT_EQ(project.iconLibrary().at(1).name, "Keep.png");
    EXPECT_EQ(server.requests().size(), 0); // nothing is deleted in Jamf Pro
}

TEST_F(JamfIconLibraryTest, UploadingChosenFilesAndFolders) {
    connect(server);
    library->merge({icon("1", "a.png", "a.png", server.baseURL())});
    auto& s = sheet();
    // Cancelled: nothing.
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.upload"), Qt::LeftButton);
    ASSERT_EQ(panels.opened.size(), 1);
    EXPECT_EQ(panels.opened.first().title, "Upload icons to Jamf Pro");
    EXPECT_EQ(panels.opened.first().message, "Choose image files, or a folder of images.");
    EXPECT_EQ(s.uploadNote(), std::nullopt);

    panels.openAnswers = {QStringList{dir.filePath("notes.txt")}};
    s.chooseAndUpload();
    EXPECT_EQ(s.uploadNote(), "No png, jpg, gif or heic files in the selection.");

    QFile png(dir.filePath("b.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(IconTestImages::encoded(IconTestImages::redDiscOnWhite(), "png"));
    png.close();
    find<QCheckBox>("jamfLibrary.removeWhiteBackground")->click();
    EXPECT_TRUE(Defaults::iconUploadRemoveWhiteBackground.value(*defaults));
    panels.openAnswers = {QStringList{dir.filePath("b.png"), dir.filePath("missing.png")}};
    s.chooseAndUpload();
    ASSERT_TRUE(waitFor([&] { return !s.uploader().items().isEmpty() && !s.uploader().isRunning(); }));
    EXPECT_EQ(s.uploadNote(), std::nullopt);
    ASSERT_EQ(s.uploader().items().size(), 2);
    EXPECT_EQ(s.uploader().items().at(0).state.kind, IconUploadController::ItemState::Kind::done);
    EXPECT_EQ(s.uploader().items().at(1).state.kind, IconUploadController::ItemState::Kind::failed);
    EXPECT_EQ(server.icons.last().name, "b.png");
    // Resized and cleaned: the corners are see-through.
    EXPECT_EQ(IconTestImages::decodedPng(server.icons.last().bytes).pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(find<QWidget>("jamfLibrary.uploads")->isVisibleTo(&s));

    vault.items.remove(mainID);
    panels.openAnswers = {QStringList{dir.filePath("b.png")}};
    s.chooseAndUpload();
    ASSERT_TRUE(waitFor([&] { return s.uploadNote().has_value(); }));
    EXPECT_EQ(s.uploadNote(), "The active connection has no client secret. Enter it in Settings.");
}

// The scan's summary counts the library as it is now, as the footer does: icons uploaded
// after the scan are counted in both.
TEST_F(JamfIconLibraryTest, TheScanSummaryAndTheFooterCountAlikeAfterUploads) {
    connect(server);
    serverHolds({3, 7, 40});
    auto& s = sheet();
    scanned();
    EXPECT_EQ(s.scan().status(), "3 icons in Jamf Pro.");
    for (const char* name : {"b.png", "c.png"}) {
        QFile png(dir.filePath(name));
        ASSERT_TRUE(png.open(QIODevice::WriteOnly));
        png.write(IconTestImages::encoded(IconTestImages::redDiscOnWhite(), "png"));
    }
    panels.openAnswers = {QStringList{dir.filePath("b.png"), dir.filePath("c.png")}};
    s.chooseAndUpload();
    ASSERT_TRUE(waitFor([&] { return !s.uploader().items().isEmpty() && !s.uploader().isRunning(); }));
    auto* status = find<QLabel>("jamfLibrary.scanStatus");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "5 icons in Jamf Pro.");
    EXPECT_EQ(find<QLabel>("jamfLibrary.count")->text(), "5 in library");
}

TEST_F(JamfIconLibraryTest, TheCSVHoldsTheActiveServersIconsExactly) {
    connect(server);
    UploadedIcon odd = icon("12", "Logo, \"final\".png", "a\r\nb.png", server.baseURL());
    library->merge(
        {odd, icon("3", "x", "x", server.baseURL()), icon("8", "other", "o", "https://else.example.com")});
    auto& s = sheet();
    search("nothing matches");
    panels.saveAnswers = {dir.filePath("out.csv")};
    QTest::mouseClick(find<QAbstractButton>("jamfLibrary.export"), Qt::LeftButton);
    ASSERT_EQ(panels.saved.size(), 1);
    EXPECT_EQ(panels.saved.first().proposedName, "jamf-icons.csv");
    EXPECT_EQ(panels.saved.first().title, "Export icon library");
    QFile out(dir.filePath("out.csv"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        out.readAll(),
        QByteArray("Original File Name,Icon ID,Uploaded Icon Name,Icon URL\n"
                   "\"a\r\nb.png\",\"12\",\"Logo, \"\"final\"\".png\",\"https://cdn.example.com/12.png\"\n"
                   "\"x\",\"3\",\"x\",\"https://cdn.example.com/3.png\"\n"));

    panels.saveAnswers = {dir.filePath("no/such/folder/out.csv")};
    s.exportCSV();
    ASSERT_TRUE(s.uploadNote());
    EXPECT_TRUE(s.uploadNote()->startsWith("Could not write CSV: "));
}

TEST_F(JamfIconLibraryTest, AFailedWriteOfTheLibraryOrTheCSVIsShownWithItsReason) {
    connect(server);
    WriteFault::forEachKind([&](WriteFault& fault) {
        m_sheet.reset();
        library = std::make_unique<IconLibraryStore>(fault.path("icons.json"));
        for (int n = 1; n <= 20; ++n)
            library->insert(icon(QString::number(n), "icon.png", "icon.png", server.baseURL()));
        const QByteArray oldLibrary = WriteFault::bytesOf(fault.path("icons.json"));
        const QString csv = fault.put("out.csv", "the old export\n");
        auto& s = sheet();
        auto* note = find<QLabel>("jamfLibrary.note");
        EXPECT_FALSE(note->isVisible());

        fault.arm();
        library->insert(icon("21", "icon.png", "icon.png", server.baseURL()));
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), "The icon library couldn't be saved: " + fault.reason());
        panels.saveAnswers = {csv};
        s.exportCSV();
        EXPECT_EQ(note->text(), "Could not write CSV: " + fault.reason());
        fault.disarm();
        EXPECT_GT(note->height(), 0);
        EXPECT_EQ(WriteFault::bytesOf(fault.path("icons.json")), oldLibrary);
        EXPECT_EQ(WriteFault::bytesOf(csv), "the old export\n");
    });
}
