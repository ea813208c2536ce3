// The department, building and policy trigger browse buttons with their popovers.
#include "PickerFixture.h"

#include "editor/pickers/JamfNamesBrowseButton.h"
#include "editor/pickers/LookupPopup.h"
#include "editor/pickers/PolicyTriggerBrowseButton.h"

#include "look/FieldChrome.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QJsonArray named(const QStringList& names) {
    QJsonArray out;
    for (const QString& n : names)
        out.append(QJsonObject{{"id", QString::number(out.size() + 1)}, {"name", n}});
    return out;
}

class BrowseButtonsTest : public PickerFixture {
protected:
    template <typename T = QWidget> T* in(QWidget* popup, const QString& name) {
        T* found = popup->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
};

} // namespace

TEST_F(BrowseButtonsTest, TheNamesButtonAddsTickedNamesInListOrder) {
    server.lists["departments"] = named({"Sales", "Engineering", "Finance", "marketing"});
    connect(server);
    QWidget host;
    JamfNamesBrowseButton button(context(), JamfNamesBrowseButton::Kind::departments, &host);
    host.show();
    EXPECT_EQ(button.text(), "Browse Departments…");
    EXPECT_EQ(button.objectName(), "browse.departments");
    EXPECT_EQ(button.toolTip(), "Fill the options from the departments in Jamf Pro");
    button.setExisting({"Finance", "Not on the server"});
    QSignalSpy added(&button, &JamfNamesBrowseButton::added);

    QTest::mouseClick(&button, Qt::LeftButton);
    LookupPopup* popup = button.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->body(), LookupPopup::Body::spinner);
    ASSERT_TRUE(waitFor([&] { return popup->body() == LookupPopup::Body::loaded; }));
    auto* finance = in<QCheckBox>(popup, "Finance");
    EXPECT_TRUE(finance->isChecked());
    EXPECT_FALSE(finance->isEnabled());
    auto* add = in<QAbstractButton>(popup, "namesBrowse.add");
    EXPECT_EQ(add->text(), "Add 0");
    EXPECT_FALSE(add->isEnabled());

    in<QCheckBox>(popup, "Sales")->click();
    in<QCheckBox>(popup, "Engineering")->click();
    EXPECT_EQ(add->text(), "Add 2");
    // Closing by clicking elsewhere keeps the ticks.
    popup->hide();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(in<QCheckBox>(popup, "Sales")->isChecked());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.first().first().toStringList(), (QStringList{"Engineering", "Sales"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(button.picked().isEmpty());

    // Select All skips the names already in the list.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(in<QAbstractButton>(popup, "namesBrowse.selectAll"), Qt::LeftButton);
    EXPECT_EQ(button.picked(), (QSet<QString>{"Engineering", "marketing", "Sales"}));
    EXPECT_EQ(server.requestsTo("/api/v1/departments").size(), 1); // opening again sends nothing
}

TEST_F(BrowseButtonsTest, NamesFailuresAndAnEmptyList) {
    QWidget host;
    JamfNamesBrowseButton buildings(context(), JamfNamesBrowseButton::Kind::buildings, &host);
    host.show();
    EXPECT_EQ(buildings.text(), "Browse Buildings…");
    buildings.open();
    EXPECT_EQ(buildings.popup()->failureText(), "Add a Jamf Pro connection in Settings first.");

    connect(server);
    server.route("GET", "/api/v1/buildings", [](const StubRequest&) { return StubResponse::text("", 401); });
    QTest::mouseClick(in<QAbstractButton>(buildings.popup(), "namesBrowse.reload"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return buildings.popup()->body() == LookupPopup::Body::failure && lookups->buildings().isFailed();
    }));
    EXPECT_EQ(buildings.popup()->failureText(),
              "Jamf Pro refused this (HTTP 401). The API role needs Read Buildings.");

    server.unroute("GET", "/api/v1/buildings");
    buildings.open();
    ASSERT_TRUE(waitFor([&] { return buildings.popup()->body() == LookupPopup::Body::loaded; }));
    bool emptyShown = false;
    for (auto* label : buildings.popup()->findChildren<QLabel*>())
        emptyShown |=
            label->text() == "No buildings in this Jamf Pro." && label->isVisibleTo(buildings.popup());
    EXPECT_TRUE(emptyShown);
    EXPECT_FALSE(in<QAbstractButton>(buildings.popup(), "namesBrowse.add")->isEnabled());
}

TEST_F(BrowseButtonsTest, TheTriggerButtonSearchesAndHandsOnTheTrigger) {
    server.policies = QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}}};
    server.policyGeneral["1"] =
        QJsonObject{{"name", "Install Chrome"}, {"trigger_other", "chrome"}, {"enabled", true}};
    server.policyGeneral["2"] =
        QJsonObject{{"name", "Old Chrome"}, {"trigger_other", "chrome"}, {"enabled", false}};
    server.policyGeneral["3"] =
        QJsonObject{{"name", "Legacy VPN"}, {"trigger_other", "vpn"}, {"enabled", false}};
    connect(server);
    QWidget host;
    PolicyTriggerBrowseButton button(context(), &host);
    host.show();
    EXPECT_EQ(button.text(), "Browse Jamf Pro…");
    EXPECT_EQ(button.objectName(), "browse.policyTriggers");
    EXPECT_EQ(button.toolTip(), "Pick a custom trigger from the policies in Jamf Pro");
    QSignalSpy picked(&button, &PolicyTriggerBrowseButton::picked);
    QTest::mouseClick(&button, Qt::LeftButton);
    LookupPopup* popup = button.popup();
    ASSERT_TRUE(waitFor([&] { return popup->body() == LookupPopup::Body::loaded; }));

    auto visible = [&](const QString& name) { return in<QWidget>(popup, name)->isVisibleTo(popup); };
    EXPECT_TRUE(visible("policyTrigger.chrome"));
    // Disabled only when every policy using it is.
    EXPECT_EQ(in<QWidget>(popup, "policyTrigger.chrome")->findChild<QLabel*>("policyTrigger.disabled"),
              nullptr);
    EXPECT_NE(in<QWidget>(popup, "policyTrigger.vpn")->findChild<QLabel*>("policyTrigger.disabled"), nullptr);

    auto* search = in<FieldChrome>(popup, "policyTriggers.search");
    QTest::keyClicks(search, "legacy");
    EXPECT_FALSE(visible("policyTrigger.chrome"));
    EXPECT_TRUE(visible("policyTrigger.vpn")); // found by its policy's name
    search->clear();
    QTest::keyClicks(search, "zzz");
    EXPECT_EQ(button.messageText(), "No match.");
    search->clear();
    QTest::keyClicks(search, "   ");
    EXPECT_TRUE(visible("policyTrigger.chrome") && visible("policyTrigger.vpn"));

    QTest::mouseClick(in<QAbstractButton>(popup, "policyTrigger.vpn"), Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toString(), "vpn");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(button.query(), "   "); // kept for the next opening

    // A server without custom triggers.
    server.policies = {};
    QTest::mouseClick(in<QAbstractButton>(popup, "policyTriggers.reload"), Qt::LeftButton);
    ASSERT_TRUE(
        waitFor([&] { return lookups->triggers().isLoaded() && lookups->triggers().value.isEmpty(); }));
    EXPECT_EQ(button.messageText(), "No policies with a custom trigger.");
}

TEST_F(BrowseButtonsTest, TheTriggerFilterAsATable) {
    const QList<PolicyTrigger> all{{"Chrome", {"Install Chrome"}, true},
                                   {"vpn", {"Legacy VPN", "Other"}, false}};
    auto triggers = [&](const QString& q) {
        QStringList out;
        for (const auto& t : PolicyTriggerBrowseButton::filtered(all, q))
            out << t.trigger;
        return out;
    };
    EXPECT_EQ(triggers(""), (QStringList{"Chrome", "vpn"}));
    EXPECT_EQ(triggers("CHROME"), QStringList{"Chrome"});
    EXPECT_EQ(triggers(" other "), QStringList{"vpn"});
    EXPECT_TRUE(triggers("x").isEmpty());
}
