#include "support/VirtualScheduler.h"

#include "editor/preview/UserEntryPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ConfigValue spec(std::initializer_list<std::pair<QString, ConfigValue>> keys) {
    return ConfigValue(ConfigDict(keys));
}

class UserEntryPanelTest : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    UserEntryPanel* make(const ConfigDict& entry) {
        auto* panel = new UserEntryPanel(entry, QColor("#0A7AFF"), host.get());
        host->resize(800, 800);
        host->show();
        QApplication::setActiveWindow(host.get());
        QApplication::processEvents();
        return panel;
    }
    VirtualScheduler clock;
};

TEST_F(UserEntryPanelTest, ShownForOnlyGivesNoRowsAndAnEnabledSave) {
    UserEntryPanel* panel = make({{"showForUserIDs", ConfigValue::strings({"ann", "bob"})}});
    QSignalSpy saved(panel, &UserEntryPanel::saved);
    auto* save = panel->findChild<QAbstractButton*>("userEntry.save");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    ASSERT_EQ(saved.size(), 1);
    using Values = QMap<QString, QString>;
    EXPECT_TRUE(saved.at(0).at(0).value<Values>().isEmpty());
    EXPECT_TRUE(panel->findChildren<QLineEdit*>().isEmpty());
}

TEST_F(UserEntryPanelTest, FiveRowsAreLargeSixAreSmall) {
    ConfigDict entry;
    const QStringList keys = {"userID", "email", "endUsername", "realname", "position", "phone"};
    for (int i = 0; i < 5; ++i)
        entry.insert(keys[i], "");
    UserEntryPanel* panel = make(entry);
    EXPECT_TRUE(panel->largeControls());
    const int large = panel->findChild<QLineEdit*>("userEntry.email")->height();
    entry.insert(keys[5], "");
    panel->setUserEntry(entry);
    EXPECT_FALSE(panel->largeControls());
    EXPECT_LT(panel->findChild<QLineEdit*>("userEntry.email")->height(), large);
    EXPECT_EQ(panel->findChild<QAbstractButton*>("userEntry.save")->height(), 28);
}

TEST_F(UserEntryPanelTest, MenusStartAtTheDefaultOrFirstOption) {
    UserEntryPanel* panel =
        make({{"building", spec({{"options", ConfigValue::strings({"A", "B"})}})},
              {"room", spec({{"options", ConfigValue::strings({"A", "B"})}, {"default", "B"}})}});
    EXPECT_EQ(panel->findChild<QComboBox*>("userEntry.building")->currentText(), QStringLiteral("A"));
    EXPECT_EQ(panel->findChild<QComboBox*>("userEntry.room")->currentText(), QStringLiteral("B"));
    EXPECT_EQ(panel->values().value("room"), QStringLiteral("B"));
    clock.advance(UserEntryPanel::focusDelay);
    EXPECT_TRUE(panel->focusedField().isEmpty()); // only menus: no field gets the focus
}

TEST_F(UserEntryPanelTest, ValidationDrivesSaveAndTheBubbleShowsOnlyWithFocus) {
    UserEntryPanel* panel =
        make({{"userID", "u1"},
              {"assetTag", spec({{"validation", "[0-9]{4}"}, {"validationMessage", "Four digits"}})},
              {"phone", spec({{"validation", "[0-9"}})}});
    auto* save = panel->findChild<QAbstractButton*>("userEntry.save");
    auto* tag = panel->findChild<QLineEdit*>("userEntry.assetTag");
    auto* bubble = host->findChild<QWidget*>("userEntry.bubble");
    ASSERT_TRUE(tag && bubble);
    EXPECT_EQ(panel->findChild<QLineEdit*>("userEntry.userID")->text(), QStringLiteral("u1"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(bubble->isVisible());
    clock.advance(UserEntryPanel::focusDelay);
    EXPECT_EQ(panel->focusedField(), QStringLiteral("assetTag")); // the first invalid field
    EXPECT_TRUE(bubble->isVisible());
    QTest::keyClicks(tag, "12345");
    EXPECT_FALSE(save->isEnabled());
    tag->backspace();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(bubble->isVisible());
    tag->clear();
    QTest::keyClicks(tag, "x");
    EXPECT_TRUE(bubble->isVisible());
    panel->findChild<QLineEdit*>("userEntry.phone")->setFocus(); // never-compiling pattern: always valid
    QApplication::processEvents();
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(UserEntryPanelTest, WithEveryFieldValidTheFirstTextFieldGetsTheFocus) {
    UserEntryPanel* panel = make({{"room", "R1"}, {"email", "e"}});
    clock.advance(UserEntryPanel::focusDelay - 1);
    EXPECT_TRUE(panel->focusedField().isEmpty());
    clock.advance(1);
    EXPECT_EQ(panel->focusedField(), QStringLiteral("email"));
}

} // namespace
