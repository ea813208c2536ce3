#include "ToolsWindowFixture.h"

#include "tools/shell/ScratchpadView.h"
#include "tools/shell/ToolGallery.h"
#include "tools/shell/ToolPages.h"
#include "tools/shell/ToolPalette.h"
#include "tools/shell/ToolPrefs.h"
#include "tools/shell/ToolRail.h"
#include "tools/shell/ToolkitToolbar.h"
#include "tools/shell/WelcomeView.h"

#include "platform/Defaults.h"
#include "platform/NotificationBus.h"
#include "tools/blueprint/pages/SendToJamfCard.h"
#include "tools/diagnostics/AppInventoryScan.h"
#include "tools/diagnostics/ProfileViewer.h"
#include "tools/diagnostics/SecurityPosture.h"
#include "tools/diagnostics/pages/AppInventoryPage.h"
#include "tools/diagnostics/pages/ProfileViewerPage.h"
#include "tools/diagnostics/pages/SecurityPosturePage.h"
#include "tools/identity/VerifiedTokens.h"
#include "tools/identity/pages/EnrollmentPage.h"
#include "tools/identity/pages/VerifiedTokensPage.h"
#include "tools/maintenance/MacHealth.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/maintenance/pages/MacHealthPage.h"
#include "tools/maintenance/pages/NetworkCheckPage.h"
#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"

#include "MacOutput.h"
#include "ShellPrinters.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace {

using ToolkitViewTest = ToolsWindowFixture;

void settleDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString pageTitle(const QWidget* page) {
    const auto* title = page->findChild<QLabel*>(QStringLiteral("toolPage.title"));
    return title ? title->text() : QString();
}

TEST_F(ToolkitViewTest, EveryToolOpensItsOwnPageFreshAndReopeningKeepsIt) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    for (Tool tool : Tool::allCases()) {
        SCOPED_TRACE(tool.rawValue().toStdString());
        EXPECT_NE(ToolPages::factory(tool), nullptr);
        view->open(tool);
        QPointer<QWidget> page = view->page();
        ASSERT_TRUE(page);
        EXPECT_EQ(pageTitle(page), tool.title());
        EXPECT_EQ(view->current(), tool);
        // The same tool again (rail, palette, navigator): the page and what it holds stay.
        view->open(tool);
        EXPECT_EQ(view->page(), page.data());
    }
    // Another tool and back: the first page is gone and a fresh one shows.
    view->open(Tool::scriptRunner);
    QPointer<QWidget> first = view->page();
    view->open(Tool::macHealth);
    view->open(Tool::scriptRunner);
    settleDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(pageTitle(view->page()), QStringLiteral("Script Runner"));
}

TEST_F(ToolkitViewTest, TheWiFiDebugTestOpensItsOwnPage) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    view->open(Tool::wifiRoamTest);
    EXPECT_NE(find(view->page(), QStringLiteral("wifiroam.start")), nullptr);
    EXPECT_NE(find(view->page(), QStringLiteral("wifiroam.field.Observed symptom")), nullptr);
}

TEST_F(ToolkitViewTest, PagesGetTheirToolTheNavigatorAndTheScratchpad) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    view->open(Tool::resets);
    QPointer<QWidget> page = view->page();
    // The page's breadcrumb goes back through the window's navigator.
    click(find(page, QStringLiteral("breadcrumb.allTools")));
    EXPECT_EQ(view->current(), std::nullopt);
    EXPECT_TRUE(view->rail() == nullptr);
    settleDeletes();
    EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(view->gallery()->isHidden());
    // Recents are kept when the gallery comes back.
    EXPECT_EQ(Defaults::recentTools.value(*defaults), QStringLiteral("resets"));
}

TEST_F(ToolkitViewTest, APageStatusReadPostsItsToolsBadgeEvenAfterThePageHasGone) {
    Defaults::welcomeSeen.set(true, *defaults);
    runner.userResults.insert(QStringLiteral("/usr/bin/profiles"),
                              {macOutput("profiles-enrollment-ade.txt"), {}, 0});
    auto view = makeView();
    view->open(Tool::enrollment);
    auto* page = dynamic_cast<EnrollmentPage*>(view->page());
    ASSERT_NE(page, nullptr);
    page->readStatus();
    view->showGallery(); // the read goes on without its page
    for (int i = 0; i < 100 && !status.badge(Tool::enrollment); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(status.badge(Tool::enrollment),
              (ToolBadge{QStringLiteral("ADE enrolled"), ToolBadge::Tone::ok}));
    // The gallery's tile shows it.
    EXPECT_EQ(find(view->gallery(), QStringLiteral("tile.enrollment"))->accessibleDescription(),
              QStringLiteral("ADE enrolled"));
}

TEST_F(ToolkitViewTest, EachPagesBadgeSignalReachesItsToolsBadge) {
    Defaults::welcomeSeen.set(true, *defaults);
    const QString escrowed = QStringLiteral("Bootstrap Token escrowed to server: YES\n");
    struct Case {
        Tool tool;
        Tool badged;
        std::function<void(QWidget*)> emitFrom;
        ToolBadge expected;
    };
    const Case cases[] = {
        {Tool::securityPosture,
         Tool::securityPosture,
         [](QWidget* page) {
             emit dynamic_cast<SecurityPosturePage*>(page)->posture().checked(
                 {CheckRow(QStringLiteral("Application Firewall"), QStringLiteral("Off"), false),
                  CheckRow(QStringLiteral("Gatekeeper"), QStringLiteral("On"), true)});
         },
         {QStringLiteral("Firewall off"), ToolBadge::Tone::bad}},
        {Tool::securityPosture,
         Tool::verifiedTokens,
         [&](QWidget* page) {
             emit dynamic_cast<SecurityPosturePage*>(page)->posture().bootstrapRead(escrowed);
         },
         {QStringLiteral("Bootstrap escrowed"), ToolBadge::Tone::ok}},
        {Tool::verifiedTokens,
         Tool::verifiedTokens,
         [](QWidget* page) {
             emit dynamic_cast<VerifiedTokensPage*>(page)->tokens().bootstrapRead(
                 QStringLiteral("Bootstrap Token escrowed to server: NO\n"));
         },
         {QStringLiteral("Bootstrap not escrowed"), ToolBadge::Tone::bad}},
        {Tool::profileViewer,
         Tool::profileViewer,
         [](QWidget* page) { emit dynamic_cast<ProfileViewerPage*>(page)->viewer().allLoaded(1); },
         {QStringLiteral("1 profile"), ToolBadge::Tone::info}},
        {Tool::appInventory,
         Tool::appInventory,
         [](QWidget* page) { emit dynamic_cast<AppInventoryPage*>(page)->scanner().finished(2, 40); },
         {QStringLiteral("2 not trusted"), ToolBadge::Tone::warn}},
        {Tool::macHealth,
         Tool::macHealth,
         [](QWidget* page) { emit dynamic_cast<MacHealthPage*>(page)->health().diskMeasured(50, 1000); },
         {QStringLiteral("Disk 95% full"), ToolBadge::Tone::bad}},
        {Tool::networkCheck,
         Tool::networkCheck,
         [](QWidget* page) { emit dynamic_cast<NetworkCheckPage*>(page)->check().checked(2, 5); },
         {QStringLiteral("2 of 5 unreachable"), ToolBadge::Tone::bad}},
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool.rawValue().toStdString() + " -> " + c.badged.rawValue().toStdString());
        view->open(c.tool);
        ASSERT_NE(view->page(), nullptr);
        c.emitFrom(view->page());
        EXPECT_EQ(status.badge(c.badged), c.expected);
        EXPECT_EQ(
            find(view->gallery(), QStringLiteral("tile.") + c.badged.rawValue())->accessibleDescription(),
            c.expected.text);
        view->showGallery();
    }
}

TEST_F(ToolkitViewTest, ThePayloadBuilderSendsWhatItBuildsThroughItsSendToJamfCard) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    view->open(Tool::payloadBuilder);
    auto* page = qobject_cast<PayloadBuilderPage*>(view->page());
    ASSERT_NE(page, nullptr);
    auto* card = page->findChild<SendToJamfCard*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->state().defaultName(), page->model().proposedBlueprintName());
    EXPECT_TRUE(card->state().components().isEmpty());
    ASSERT_TRUE(page->model().addBundleID(QStringLiteral("com.example.app")));
    page->model().setKind(PayloadBuilder::Kind::notifications);
    EXPECT_FALSE(card->state().components().isEmpty());
    EXPECT_EQ(card->state().components(), page->model().state().blueprintComponents());
    EXPECT_EQ(card->state().defaultName(), page->model().proposedBlueprintName());
}

TEST_F(ToolkitViewTest, OpeningRecordsRecentsAndTheRailLeavesFavouritesOut) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    view->open(Tool::psso);
    view->open(Tool::psso);
    EXPECT_EQ(Defaults::recentTools.value(*defaults), QStringLiteral("psso"));
    for (int i = 0; i < 9; ++i)
        view->open(Tool::allCases()[i]);
    const QList<Tool> recents = ToolPrefs::recents(*defaults);
    EXPECT_EQ(recents.size(), 8);
    EXPECT_EQ(recents.first(), Tool::users);

    ToolRail* rail = view->rail();
    ASSERT_NE(rail, nullptr);
    int recentEntries = 0;
    for (Tool tool : Tool::allCases()) {
        if (!find(rail, QStringLiteral("rail.") + tool.rawValue()))
            continue;
        if (!ToolPrefs::decode(Defaults::favoriteTools.defaultValue()).contains(tool))
            ++recentEntries;
    }
    EXPECT_EQ(recentEntries, 5);
    // showMeYourID is pinned and recent: listed once.
    EXPECT_EQ(rail->findChildren<QWidget*>(QStringLiteral("rail.showMeYourID")).size(), 1);
    EXPECT_NE(find(rail, QStringLiteral("rail.allTools")), nullptr);
}

TEST_F(ToolkitViewTest, AFreshUserGetsTheWelcomeOnceAndTheDefaultFavourites) {
    {
        auto view = makeView();
        view->show();
        QCoreApplication::processEvents();
        ASSERT_NE(view->welcome(), nullptr);
        EXPECT_TRUE(Defaults::welcomeSeen.value(*defaults));
        EXPECT_FALSE(find(view->gallery(), QStringLiteral("tile.showMeYourID"))
                         ->findChild<QWidget*>(QStringLiteral("tile.star"))
                         ->isHidden());
        EXPECT_TRUE(find(view->gallery(), QStringLiteral("tile.psso"))
                        ->findChild<QWidget*>(QStringLiteral("tile.star"))
                        ->isHidden());
        EXPECT_EQ(view->scratchpadPanel(), nullptr);
        click(find(view->welcome(), QStringLiteral("welcome.done")));
        settleDeletes();
        EXPECT_EQ(view->welcome(), nullptr);
    }
    auto again = makeView();
    again->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again->welcome(), nullptr);
    // The gallery's footer and the notification both bring it back.
    click(find(again->gallery(), QStringLiteral("gallery.gettingStarted")));
    ASSERT_NE(again->welcome(), nullptr);
    again->welcome()->reject();
    settleDeletes();
    emit NotificationBus::shared().showWelcome();
    EXPECT_NE(again->welcome(), nullptr);
}

TEST_F(ToolkitViewTest, ResetToolPrefsRestoresTheDefaultsButNotTheWelcome) {
    Defaults::favoriteTools.set(QStringLiteral("psso"), *defaults);
    Defaults::recentTools.set(QStringLiteral("users"), *defaults);
    Defaults::scratchpadOpen.set(true, *defaults);
    Defaults::welcomeSeen.set(true, *defaults);
    Defaults::resetToolPrefs.set(true, *defaults);
    auto view = makeView();
    EXPECT_EQ(ToolPrefs::favorites(*defaults), ToolPrefs::decode(Defaults::favoriteTools.defaultValue()));
    EXPECT_TRUE(ToolPrefs::recents(*defaults).isEmpty());
    EXPECT_EQ(view->scratchpadPanel(), nullptr);
    EXPECT_TRUE(Defaults::welcomeSeen.value(*defaults));
    EXPECT_TRUE(Defaults::resetToolPrefs.value(*defaults));
}

TEST_F(ToolkitViewTest, OpenToolOpensItsToolEachTimeTheWindowComesOnScreen) {
    Defaults::welcomeSeen.set(true, *defaults);
    Defaults::openTool.set(QStringLiteral("psso"), *defaults);
    auto view = makeView();
    view->show();
    EXPECT_EQ(view->current(), Tool::psso);
    view->showGallery();
    Defaults::recentTools.set(QStringLiteral("users"), *defaults);
    view->hide();
    view->show();
    EXPECT_EQ(view->current(), Tool::psso);
    EXPECT_EQ(Defaults::recentTools.value(*defaults), QStringLiteral("psso|users"));

    Defaults::openTool.set(QStringLiteral("Platform SSO"), *defaults);
    auto other = makeView();
    other->show();
    EXPECT_EQ(other->current(), std::nullopt);
}

TEST_F(ToolkitViewTest, ToolbarOpensThePaletteAndTogglesTheScratchpadWithItsCount) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    view->show();
    ToolkitToolbar* toolbar = view->toolbar();
    EXPECT_EQ(toolbar->scratchCount(), 0);
    for (int i = 0; i < 12; ++i)
        scratchpad->add(QStringLiteral("out-%1.txt").arg(i), QStringLiteral("Resets"),
                        QStringLiteral("text"));
    EXPECT_EQ(toolbar->scratchCount(), 12);

    auto* search = find<QAbstractButton>(toolbar, QStringLiteral("toolbar.search"));
    EXPECT_EQ(search->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    click(search);
    QPointer<ToolPalette> palette = view->commandPalette();
    ASSERT_TRUE(palette);
    click(search); // pressing it again leaves the same palette open
    EXPECT_EQ(view->commandPalette(), palette.data());
    // A click on the backdrop, outside the card, closes it.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(5, palette->height() - 5));
    EXPECT_EQ(view->commandPalette(), nullptr);

    // Each showing is a new palette; Return opens its highlighted tool and closes it.
    view->openPalette();
    ASSERT_NE(view->commandPalette(), nullptr);
    EXPECT_NE(view->commandPalette(), palette.data());
    QTest::keyClick(view->commandPalette()->field(), Qt::Key_Return);
    EXPECT_EQ(view->current(), Tool::showMeYourID);
    EXPECT_EQ(view->commandPalette(), nullptr);

    click(find(toolbar, QStringLiteral("toolbar.scratchpad")));
    EXPECT_NE(view->scratchpadPanel(), nullptr);
    EXPECT_TRUE(Defaults::scratchpadOpen.value(*defaults));
    click(find(toolbar, QStringLiteral("toolbar.scratchpad")));
    EXPECT_EQ(view->scratchpadPanel(), nullptr);
    EXPECT_FALSE(Defaults::scratchpadOpen.value(*defaults));
}

TEST_F(ToolkitViewTest, FullDiskAccessIsReadAgainWhenTheApplicationComesBack) {
    Defaults::welcomeSeen.set(true, *defaults);
    auto view = makeView();
    auto* footer = find<QAbstractButton>(view->gallery(), QStringLiteral("gallery.gettingStarted"));
    EXPECT_EQ(footer->text(), QStringLiteral("Full Disk Access is off"));
    {
        QFile probe(probePath());
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    }
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(footer->text(), QStringLiteral("Getting Started"));
}

TEST_F(ToolkitViewTest, WithoutThePermissionOnThisSystemTheFooterAsksForNothing) {
    Defaults::welcomeSeen.set(true, *defaults);
    services.runner = &runner;
    services.defaults = defaults.get();
    ToolkitView view(ToolkitView::Inputs{services.services(), status, *scratchpad, model,
                                         FullDiskAccess(dir.filePath(QStringLiteral("none/TCC.db")))});
    auto* footer = find<QAbstractButton>(view.gallery(), QStringLiteral("gallery.gettingStarted"));
    EXPECT_EQ(footer->text(), QStringLiteral("Getting Started"));
}

} // namespace
