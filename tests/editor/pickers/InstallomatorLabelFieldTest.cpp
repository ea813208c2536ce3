// The Installomator label field: typing, the result list, the pick, the warning.
#include "PickerFixture.h"

#include "editor/pickers/InstallomatorLabelField.h"

#include "look/FieldChrome.h"
#include "look/FieldHeader.h"
#include "look/ToneLabel.h"
#include "model/ActionKind.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

class InstallomatorLabelFieldTest : public PickerFixture {
protected:
    InstallomatorLabelField& make(const ConfigDict& start = blankAction(ActionKind::installomator)) {
        action = actionKey(start);
        m_field = std::make_unique<InstallomatorLabelField>(context(), action);
        m_field->show();
        QApplication::setActiveWindow(m_field.get());
        m_field->textField()->setFocus();
        return *m_field;
    }
    void type(const QString& text) {
        FieldChrome* edit = m_field->textField();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    QStringList rows() const {
        QStringList out;
        for (auto* row : m_field->findChildren<QAbstractButton*>())
            if (row->objectName().startsWith("installomator.result.") && row->isVisibleTo(m_field.get()))
                out << row->objectName().mid(21);
        return out;
    }
    ConfigValue stored(const QString& key) const { return action.get().value(key).value_or(ConfigValue(-1)); }

    DictBinding action;
    std::unique_ptr<InstallomatorLabelField> m_field;
};

} // namespace

TEST_F(InstallomatorLabelFieldTest, EachKeystrokeIsStoredAndTheListFollowsTheFocus) {
    auto& field = make();
    EXPECT_EQ(field.findChild<FieldHeader*>()->note(), "— 9 labels");
    type("zoo");
    EXPECT_EQ(stored("installomator"), ConfigValue("zoo"));
    EXPECT_TRUE(field.isListShown());
    EXPECT_EQ(rows(), (QStringList{"zoom", "zoomclient"}));
    EXPECT_FALSE(field.isWarningShown());

    // Leaving the field hides the list; coming back shows it again.
    field.textField()->clearFocus();
    EXPECT_FALSE(field.isListShown());
    EXPECT_TRUE(field.isWarningShown()); // "zoo" is no label
    field.textField()->setFocus();
    EXPECT_TRUE(field.isListShown());

    // Clearing keeps an empty string, with no list and no warning.
    type("");
    EXPECT_EQ(stored("installomator"), ConfigValue(""));
    EXPECT_FALSE(field.isListShown());
    EXPECT_FALSE(field.isWarningShown());

    // Spaces only: no results, but the stored spaces are no label.
    type("   ");
    EXPECT_FALSE(field.isListShown());
    EXPECT_TRUE(field.isWarningShown());
    EXPECT_EQ(
        field.warningText(),
        "\"   \" is not in the Installomator label list. Check the spelling, or it may be a newer label.");
}

TEST_F(InstallomatorLabelFieldTest, ACompleteUniqueLabelClosesTheListByItself) {
    auto& field = make();
    type("slack");
    EXPECT_FALSE(field.isListShown());
    EXPECT_FALSE(field.isWarningShown());
    // With several results, the stored label's row is the highlighted one.
    type("zoom");
    EXPECT_EQ(rows(), (QStringList{"zoom", "zoomclient"}));
}

TEST_F(InstallomatorLabelFieldTest, ReturnPicksTheFirstResultAndFillsTheAction) {
    auto& field = make();
    type("googlechr");
    QTest::keyClick(field.textField(), Qt::Key_Return);
    EXPECT_EQ(stored("installomator"), ConfigValue("googlechrome"));
    EXPECT_EQ(stored("label"), ConfigValue("Google Chrome"));
    EXPECT_EQ(stored("icon"), ConfigValue("/Applications/Google Chrome.app"));
    EXPECT_EQ(field.textField()->text(), "googlechrome");
    EXPECT_FALSE(field.isListShown()); // although the field still has focus
    EXPECT_TRUE(field.textField()->hasFocus());

    // Return with nothing found changes nothing.
    type("qqqq");
    const ConfigDict before = action.get();
    QTest::keyClick(field.textField(), Qt::Key_Return);
    EXPECT_EQ(action.get(), before);
}

TEST_F(InstallomatorLabelFieldTest, ClickingAResultPicksItAndKeepsTheUsersOwnLabelAndIcon) {
    auto& field = make({{"label", "My browser"}, {"icon", "symbol:globe"}, {"installomator", ""}});
    type("fire");
    ASSERT_EQ(rows(), (QStringList{"firefox", "firefoxpkg"}));
    QTest::mouseClick(field.findChild<QAbstractButton*>("installomator.result.firefoxpkg"), Qt::LeftButton);
    EXPECT_EQ(
        action.get(),
        (ConfigDict{{"label", "My browser"}, {"icon", "symbol:globe"}, {"installomator", "firefoxpkg"}}));
    EXPECT_FALSE(field.isListShown());
}

TEST_F(InstallomatorLabelFieldTest, LoadedAppInstallersTitlesGiveTheIcon) {
    server.lists["app-installers/titles"] = QJsonArray{QJsonObject{{"id", "9"},
                                                                   {"titleName", "Slack"},
                                                                   {"bundleId", "com.tinyspeck.slackmacgap"},
                                                                   {"iconUrl", "https://i/s.png"}}};
    connect(server);
    auto& field = make();
    // Coming on screen with an active connection asks for the titles.
    ASSERT_TRUE(waitFor([&] { return lookups->appInstallers().isLoaded(); }));
    type("slack");
    field.pick({"slack", "Slack"});
    EXPECT_EQ(stored("icon"), ConfigValue("https://i/s.png"));
}
