#include "PickerFixture.h"

#include "editor/pickers/AppInstallerIconGrid.h"
#include "editor/pickers/IconTile.h"
#include "editor/pickers/RemoteImageView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

const QList<AppInstallerTitle> titles{
    {"1", "1Password 8", "com.1password.1password", "AgileBits", "https://i/1.png"},
    {"2", "Google Chrome", "com.google.Chrome", "Google", "https://i/2.png"},
    {"3", "Nameless", "", "", ""},
    {"4", "zoom.us", "us.zoom.xos", "Zoom Video", "not a url"},
};

QStringList names(const QList<AppInstallerTitle>& list) {
    QStringList out;
    for (const auto& t : list)
        out << t.name;
    return out;
}

class AppInstallerIconGridTest : public PickerFixture {};

} // namespace

TEST_F(AppInstallerIconGridTest, FilteringByNameBundleOrPublisher) {
    const QList<std::pair<QString, QStringList>> cases{
        {"", {"1Password 8", "Google Chrome", "Nameless", "zoom.us"}},
        {" \t", {"1Password 8", "Google Chrome", "Nameless", "zoom.us"}},
        {"agilebits", {"1Password 8"}},
        {"COM.GOOGLE", {"Google Chrome"}},
        {" video ", {"zoom.us"}},
        {"nothing", {}},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(names(AppInstallerIconGrid::filtered(titles, query)), expected) << qPrintable(query);
    EXPECT_EQ(AppInstallerIconGrid::countLine(0, 4), "0 of 4 App Installers titles");
}

TEST_F(AppInstallerIconGridTest, ComingOnScreenLoadsAndShowsSpinnerThenTiles) {
    server.lists["app-installers/titles"] = QJsonArray{
        QJsonObject{{"id", "2"},
                    {"titleName", "Google Chrome"},
                    {"bundleId", "com.google.Chrome"},
                    {"publisher", "Google"},
                    {"iconUrl", server.baseURL() + "/nowhere.png"}},
        QJsonObject{{"id", "3"}, {"titleName", "Nameless"}, {"iconUrl", ""}},
    };
    connect(server);
    AppInstallerIconGrid grid(context());
    QSignalSpy picked(&grid, &AppInstallerIconGrid::picked);
    EXPECT_EQ(grid.showing(), AppInstallerIconGrid::Showing::spinner);
    grid.show();
    EXPECT_EQ(grid.showing(), AppInstallerIconGrid::Showing::spinner);
    ASSERT_TRUE(waitFor([&] { return grid.showing() == AppInstallerIconGrid::Showing::tiles; }));
    EXPECT_EQ(grid.countText(), "2 of 2 App Installers titles");

    auto* chrome = grid.findChild<IconTile*>("appInstaller.com.google.Chrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->toolTip(), "Google Chrome · com.google.Chrome");
    auto* nameless = grid.findChild<IconTile*>("appInstaller.");
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->toolTip(), "Nameless · ");
    // A failed or impossible download leaves the spinner; picking still works.
    ASSERT_TRUE(waitFor([&] { return chrome->image()->phase() == RemoteImageView::Phase::failed; }));
    EXPECT_EQ(nameless->image()->phase(), RemoteImageView::Phase::failed);
    QTest::mouseClick(nameless, Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toString(), "");

    grid.setQuery("nothing");
    EXPECT_TRUE(grid.shownTiles().isEmpty());
    EXPECT_EQ(grid.countText(), "0 of 2 App Installers titles");
    grid.setQuery("google ");
    EXPECT_EQ(grid.shownTiles(), QList<IconTile*>{chrome});
}

TEST_F(AppInstallerIconGridTest, AFailedListShowsItsMessageAndIsTriedAgainWhenShownAgain) {
    connect(server);
    server.route("GET", "/api/v1/app-installers/titles",
                 [](const StubRequest&) { return StubResponse::text("", 403); });
    AppInstallerIconGrid grid(context());
    grid.show();
    ASSERT_TRUE(waitFor([&] { return grid.showing() == AppInstallerIconGrid::Showing::failure; }));
    EXPECT_EQ(grid.failureText(),
              "Jamf Pro refused this (HTTP 403). The API role needs Read Mac Applications.");
    server.unroute("GET", "/api/v1/app-installers/titles");
    grid.hide();
    grid.show();
    ASSERT_TRUE(waitFor([&] { return grid.showing() == AppInstallerIconGrid::Showing::tiles; }));
}
