#include "tools/shell/ToolGallery.h"
#include "tools/shell/StatusPill.h"
#include "tools/shell/TileGrid.h"
#include "tools/shell/ToolRail.h"
#include "tools/shell/ToolStatus.h"
#include "tools/shell/ToolTile.h"

#include "exec/Completion.h"
#include "look/LookButton.h"

#include "../../support/AwaitTask.h"
#include "ShellPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Tone = ToolBadge::Tone;

template <typename T = QWidget> T* find(const QObject* root, const QString& name) {
    return root->findChild<T*>(name);
}

QString caption(const ToolGallery& gallery) {
    return find<QLabel>(&gallery, QStringLiteral("gallery.caption"))->text();
}

TEST(ToolGalleryTest, TheQuickCheckButtonFollowsIdleRunningAndDone) {
    Completion<QList<CheckRow>> rows;
    QuickCheckSources sources;
    sources.security = [rows]() -> QCoro::Task<QList<CheckRow>> { co_return co_await rows; };
    ToolStatus status(sources);
    ToolGallery gallery(status, {}, true);
    auto* button = find<LookButton>(&gallery, QStringLiteral("quickChecks"));
    auto* cards = find(&gallery, QStringLiteral("quick.securityPosture"))->parentWidget();

    EXPECT_EQ(button->text(), QStringLiteral("Run Quick Checks"));
    EXPECT_EQ(button->style(), LookButton::Style::prominent);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(caption(gallery), QStringLiteral("Security, Mac Health, Network and more"));
    EXPECT_TRUE(cards->isHidden());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Checking…"));
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(caption(gallery), QStringLiteral("Security, Mac Health, Network and more"));
    EXPECT_TRUE(cards->isHidden());

    rows.complete({CheckRow(QStringLiteral("Gatekeeper"), QStringLiteral("Off"), false)});
    while (status.quick().kind != ToolStatus::QuickState::done)
        QCoreApplication::processEvents();
    EXPECT_EQ(button->text(), QStringLiteral("Run Again"));
    EXPECT_EQ(button->style(), LookButton::Style::bordered);
    EXPECT_TRUE(caption(gallery).startsWith(QStringLiteral("Checked at ")));
    EXPECT_FALSE(caption(gallery).contains(QStringLiteral("Checked at  ")));
    EXPECT_FALSE(cards->isHidden());
    // Security Posture's card shows its badge; Mac Health, with none, only its title.
    EXPECT_EQ(find<StatusPill>(find(&gallery, QStringLiteral("quick.securityPosture")), QString())->badge(),
              (ToolBadge{QStringLiteral("Gatekeeper off"), Tone::bad}));
    EXPECT_EQ(find<StatusPill>(find(&gallery, QStringLiteral("quick.macHealth")), QString()), nullptr);
}

TEST(ToolGalleryTest, EveryQuickCardShowsItsWholeTitleWithOrWithoutABadge) {
    QuickCheckSources sources;
    sources.security = []() -> QCoro::Task<QList<CheckRow>> {
        co_return QList<CheckRow>{CheckRow(QStringLiteral("Gatekeeper"), QStringLiteral("Off"), false)};
    };
    ToolStatus status(sources);
    ToolGallery gallery(status, {}, true);
    gallery.resize(1100, 800);
    gallery.show();
    QTest::mouseClick(find<LookButton>(&gallery, QStringLiteral("quickChecks")), Qt::LeftButton);
    while (status.quick().kind != ToolStatus::QuickState::done)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_NE(find<StatusPill>(find(&gallery, QStringLiteral("quick.securityPosture")), QString()), nullptr);
    ASSERT_EQ(find<StatusPill>(find(&gallery, QStringLiteral("quick.macHealth")), QString()), nullptr);
    for (Tool tool : ToolGallery::quickTools()) {
        SCOPED_TRACE(tool.rawValue().toStdString());
        auto* title = find<QLabel>(find(&gallery, QStringLiteral("quick.") + tool.rawValue()),
                                   QStringLiteral("quick.title"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->isVisible());
        EXPECT_EQ(title->text(), tool.title());
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(tool.title()));
    }
}

TEST(ToolGalleryTest, CardsAndTilesOpenTheirToolAndTheFooterAsksForTheWelcome) {
    ToolStatus status;
    status.setQuick(ToolStatus::QuickState::doneAt(QDateTime::currentDateTime()));
    ToolGallery gallery(status, {Tool::psso}, false);
    QList<Tool> opened;
    QObject::connect(&gallery, &ToolGallery::openRequested, [&](Tool tool) { opened.append(tool); });
    QSignalSpy welcome(&gallery, &ToolGallery::welcomeRequested);
    QTest::mouseClick(find(&gallery, QStringLiteral("quick.securityPosture")), Qt::LeftButton);
    QTest::mouseClick(find(&gallery, QStringLiteral("tile.securityPosture")), Qt::LeftButton);
    // A click on the tile's padding counts too.
    QTest::mouseClick(find(&gallery, QStringLiteral("tile.iconUploader")), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, (QList<Tool>{Tool::securityPosture, Tool::securityPosture, Tool::iconUploader}));

    auto* footer = find<LookButton>(&gallery, QStringLiteral("gallery.gettingStarted"));
    EXPECT_EQ(footer->text(), QStringLiteral("Full Disk Access is off"));
    EXPECT_EQ(
        footer->toolTip(),
        QStringLiteral("Some tools need Full Disk Access to see everything. Click for the two-step fix."));
    QTest::mouseClick(footer, Qt::LeftButton);
    EXPECT_EQ(welcome.count(), 1);
    gallery.setFullDiskAccess(true);
    EXPECT_EQ(footer->text(), QStringLiteral("Getting Started"));
    EXPECT_EQ(footer->toolTip(), QStringLiteral("Open the Getting Started screen."));
}

TEST(ToolGalleryTest, TilesShowBadgesAndStarsAsTheyChange) {
    ToolStatus status;
    ToolGallery gallery(status, {}, true);
    auto* tile = find<ToolTile>(&gallery, QStringLiteral("tile.fileVault"));
    auto* star = find(tile, QStringLiteral("tile.star"));
    EXPECT_EQ(find<StatusPill>(tile, QStringLiteral("tile.badge")), nullptr);
    EXPECT_TRUE(star->isHidden());
    EXPECT_TRUE(tile->accessibleDescription().isEmpty());

    status.post(Tool::fileVault, ToolBadge{QStringLiteral("Encrypting"), Tone::info});
    ASSERT_NE(find<StatusPill>(tile, QStringLiteral("tile.badge")), nullptr);
    EXPECT_EQ(tile->accessibleDescription(), QStringLiteral("Encrypting"));
    gallery.setFavorites({Tool::fileVault});
    EXPECT_FALSE(star->isHidden());
    gallery.setFavorites({});
    EXPECT_TRUE(star->isHidden());

    EXPECT_EQ(tile->accessibleName(), QStringLiteral("FileVault Tools"));
    EXPECT_EQ(tile->toolTip(),
              QStringLiteral(
                  "Authenticated restart, FileVault users, recovery key and Remote Management.\n\nWhen to "
                  "use it: You need to restart a FileVault Mac without someone at the keyboard, or fix who "
                  "can unlock the disk."));
}

TEST(ToolGalleryTest, GroupsKeepTheirOrderCountsAndOneColumnWhenNarrow) {
    ToolStatus status;
    ToolGallery gallery(status, {}, true);
    const int counts[] = {4, 3, 2, 5, 5, 6};
    for (int i = 0; i < 6; ++i) {
        const ToolGroup group = ToolGroup::allCases()[i];
        EXPECT_EQ(find<QLabel>(&gallery, QStringLiteral("group.count.") + group.title())->text(),
                  QString::number(counts[i]));
        auto* grid = find<TileGrid>(&gallery, QStringLiteral("group.") + group.title());
        ASSERT_EQ(grid->tiles().size(), counts[i]);
        EXPECT_EQ(static_cast<ToolTile*>(grid->tiles().first())->tool(), Tool::tools(group).first());
    }
    EXPECT_EQ(TileGrid::columnsFor(240), 1);
    EXPECT_EQ(TileGrid::columnsFor(491), 1);
    EXPECT_EQ(TileGrid::columnsFor(492), 2);
    EXPECT_EQ(TileGrid::columnsFor(1100), 4);
}

// The grids leave showing and placing their tiles to the first showing: then every tile
// must be on screen, sized, and in the columns the window's width gives.
TEST(ToolGalleryTest, TheFirstShowingLaysTheWholePageOutAtTheWindowsWidth) {
    ToolStatus status;
    ToolGallery gallery(status, {}, true);
    gallery.resize(1000, 700);
    gallery.show();
    QCoreApplication::processEvents();
    auto* scroll = find<QScrollArea>(&gallery, QString());
    ASSERT_NE(scroll, nullptr);
    QWidget* page = scroll->widget();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->autoFillBackground());
    EXPECT_EQ(page->width(), scroll->viewport()->width());
    EXPECT_TRUE(find(&gallery, QStringLiteral("gallery.banner"))->isVisible());
    EXPECT_TRUE(find(&gallery, QStringLiteral("gallery.gettingStarted"))->isVisible());
    const QList<ToolTile*> tiles = page->findChildren<ToolTile*>();
    ASSERT_EQ(tiles.size(), 25);
    for (ToolTile* tile : tiles) {
        SCOPED_TRACE(tile->objectName().toStdString());
        EXPECT_TRUE(tile->isVisible());
        EXPECT_GE(tile->width(), TileGrid::minimumColumnWidth);
        EXPECT_EQ(tile->height(), tile->sizeHint().height());
    }
    // At 1,000 points the grids hold three tiles a row.
    auto* grid = find<TileGrid>(&gallery, QStringLiteral("group.") + ToolGroup::allCases()[5].title());
    EXPECT_EQ(grid->tiles()[2]->y(), grid->tiles()[0]->y());
    EXPECT_GT(grid->tiles()[3]->y(), grid->tiles()[0]->y());
}

// The scroll bar's first drawing is of the page as it shows: the quick checks' row,
// hidden until they have run, takes no room in it.
TEST(ToolGalleryTest, TheFirstFrameScrollsThePageAsItShows) {
    ToolStatus status;
    ToolGallery gallery(status, {}, true);
    gallery.resize(1000, 500);
    auto* scroll = find<QScrollArea>(&gallery, QString());
    ASSERT_NE(scroll, nullptr);
    struct FirstDrawing : QObject {
        std::optional<int> maximum;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && !maximum)
                maximum = static_cast<QScrollBar*>(watched)->maximum();
            return false;
        }
    } first;
    scroll->verticalScrollBar()->installEventFilter(&first);
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    for (int round = 0; round < 5 && !first.maximum; ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(first.maximum.has_value());
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    EXPECT_FALSE(
        find(&gallery, QStringLiteral("quick.") + ToolGallery::quickTools().first().rawValue())->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(*first.maximum, scroll->verticalScrollBar()->maximum());
}

// A grid off screen leaves its tiles to be shown and placed with itself; one on screen
// shows and places a tile as it is added.
TEST(ToolGalleryTest, TilesAddedToAGridOnScreenOrOffAreShownAndPlaced) {
    TileGrid grid;
    grid.addTile(new ToolTile(Tool::users, std::nullopt, false));
    grid.resize(600, 400);
    grid.show();
    QCoreApplication::processEvents();
    grid.addTile(new ToolTile(Tool::resets, std::nullopt, false));
    grid.addTile(new ToolTile(Tool::tickets, std::nullopt, false));
    const int width = (600 - TileGrid::spacing) / 2;
    const int height = grid.tiles()[0]->sizeHint().height();
    const QRect expected[] = {{0, 0, width, height},
                              {width + TileGrid::spacing, 0, width, height},
                              {0, height + TileGrid::spacing, width, height}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(grid.tiles()[i]->isVisible());
        EXPECT_EQ(grid.tiles()[i]->geometry(), expected[i]);
    }
}

TEST(ToolGalleryTest, TilesAreAllOfOneHeightAndLiftOnHover) {
    ToolTile shortBlurb(Tool::tickets, std::nullopt, false);
    ToolTile longBlurb(Tool::wifiRoamTest, ToolBadge{QStringLiteral("x"), Tone::ok}, true);
    shortBlurb.resize(260, shortBlurb.sizeHint().height());
    longBlurb.resize(260, longBlurb.sizeHint().height());
    EXPECT_EQ(shortBlurb.sizeHint().height(), longBlurb.sizeHint().height());
    EXPECT_FALSE(shortBlurb.isHovering());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&shortBlurb, &enter);
    EXPECT_TRUE(shortBlurb.isHovering());
    EXPECT_NE(shortBlurb.graphicsEffect(), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&shortBlurb, &leave);
    EXPECT_FALSE(shortBlurb.isHovering());
    EXPECT_EQ(shortBlurb.graphicsEffect(), nullptr);
}

TEST(ToolRailTest, ListsWhatItIsGivenAndHighlightsTheOpenTool) {
    ToolRail empty(Tool::psso, {}, {});
    EXPECT_NE(find(&empty, QStringLiteral("rail.allTools")), nullptr);
    QStringList captions;
    for (QLabel* label : empty.findChildren<QLabel*>())
        if (label->text() == QLatin1String("PINNED") || label->text() == QLatin1String("RECENT"))
            captions.append(label->text());
    EXPECT_EQ(captions, QStringList{QStringLiteral("PINNED")});

    ToolRail rail(Tool::users, {Tool::securityPosture}, {Tool::users, Tool::resets});
    QList<Tool> opened;
    QObject::connect(&rail, &ToolRail::openRequested, [&](Tool tool) { opened.append(tool); });
    QSignalSpy gallery(&rail, &ToolRail::galleryRequested);
    QSignalSpy search(&rail, &ToolRail::searchRequested);
    auto* users = find<QAbstractButton>(&rail, QStringLiteral("rail.users"));
    EXPECT_EQ(users->toolTip(), QStringLiteral("Users"));
    EXPECT_EQ(find<QLabel>(users, QStringLiteral("rail.label"))->text(), QStringLiteral("Users"));
    QTest::mouseClick(find(&rail, QStringLiteral("rail.resets")), Qt::LeftButton);
    QTest::mouseClick(find(&rail, QStringLiteral("rail.allTools")), Qt::LeftButton);
    QTest::mouseClick(find(&rail, QStringLiteral("rail.search")), Qt::LeftButton);
    EXPECT_EQ(opened, QList<Tool>{Tool::resets});
    EXPECT_EQ(gallery.count(), 1);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(rail.width(), 68);
}

} // namespace
