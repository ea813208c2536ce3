// The icon picker field and its card, driven as a user would, offscreen.
#include "PickerFixture.h"

#include "editor/pickers/ColorDotButton.h"
#include "editor/pickers/IconDropZone.h"
#include "editor/pickers/IconPickerCard.h"
#include "editor/pickers/IconPickerField.h"
#include "editor/pickers/IconServiceHosts.h"
#include "editor/pickers/IconSwatchButton.h"
#include "editor/pickers/IconTabButton.h"
#include "editor/pickers/JamfIconLibraryPopover.h"
#include "editor/preview/IconSourceView.h"

#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTest>

namespace {

using Tab = IconPickerTab;

class IconPickerFieldTest : public PickerFixture {
protected:
    IconPickerField& field(std::optional<ConfigValue> initial, IconImageRole role = IconImageRole::icon) {
        value = iconKey(initial);
        m_field = std::make_unique<IconPickerField>(context(), QStringLiteral("Icon"), value,
                                                    QStringLiteral("symbol:…"), role);
        m_field->show();
        return *m_field;
    }
    IconPickerCard& open() {
        QTest::mouseClick(m_field->findChild<QAbstractButton*>("iconPick.Icon"), Qt::LeftButton);
        EXPECT_NE(m_field->card(), nullptr);
        return *m_field->card();
    }
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = m_field->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }
    void click(const QString& name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void type(const QString& name, const QString& text) {
        auto* edit = find<FieldChrome>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void clear(const QString& name) {
        auto* edit = find<FieldChrome>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QStringList checkedTabs() {
        QStringList out;
        for (auto* tab : m_field->findChildren<IconTabButton*>())
            if (tab->isChecked())
                out << tab->text();
        return out;
    }
    QStringList visibleSwatches() {
        QStringList out;
        for (const QString& name : IconPickerCard::symbols())
            if (auto* s = m_field->findChild<IconSwatchButton*>("swatch." + name);
                s && s->isVisibleTo(m_field.get()))
                out << name;
        return out;
    }

    ValueBinding value;
    std::unique_ptr<IconPickerField> m_field;
};

} // namespace

TEST_F(IconPickerFieldTest, TheTextFieldEditsTheLightTextAndEmptyingItRemovesTheKey) {
    field(ConfigValue("symbol:star"));
    EXPECT_EQ(find<FieldChrome>("iconField.Icon")->text(), "symbol:star");
    EXPECT_TRUE(find<FieldChrome>("iconField.Icon")->isMono());
    type("iconField.Icon", "#FFF");
    EXPECT_EQ(value.get(), ConfigValue("#FFF"));
    clear("iconField.Icon");
    EXPECT_EQ(value.get(), std::nullopt);
    // On a light/dark value, only the light entry empties.
    value.set(IconPickerModel::lightDark("symbol:sun", "symbol:moon"));
    EXPECT_EQ(find<FieldChrome>("iconField.Icon")->text(), "symbol:sun");
    clear("iconField.Icon");
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("", "symbol:moon"));
    EXPECT_EQ(m_field->card(), nullptr);
}

TEST_F(IconPickerFieldTest, ThePreviewFallsBackToAPhotoOnlyForBannersAndBackgrounds) {
    field(std::nullopt, IconImageRole::banner);
    EXPECT_EQ(m_field->preview()->spec(), "symbol:photo");
    field(std::nullopt, IconImageRole::background);
    EXPECT_EQ(m_field->preview()->spec(), "symbol:photo");
    field(std::nullopt, IconImageRole::icon);
    EXPECT_EQ(m_field->preview()->spec(), "");
    value.set(IconPickerModel::lightDark("##teal", "##red"));
    EXPECT_EQ(m_field->preview()->spec(), "##teal");
}

TEST_F(IconPickerFieldTest, TheCardOpensOnTheTabOfTheValue) {
    const QList<std::pair<std::optional<ConfigValue>, QString>> cases{
        {std::nullopt, "Symbol"},
        {ConfigValue("name:Checklist"), "Symbol"},
        {ConfigValue("/Applications/Safari.app"), "App"},
        {ConfigValue("https://example.com/i.png"), "URL"},
        {ConfigValue("/Library/icon.png"), "File"},
        {ConfigValue("##teal"), "Color"},
        {ConfigValue(IconServiceHosts::jamfIconURLTemplate() + "abc"), "Jamf Pro"},
        {IconPickerModel::lightDark("##red", "symbol:moon"), "Color"},
    };
    for (const auto& [initial, tab] : cases) {
        field(initial);
        open();
        EXPECT_EQ(checkedTabs(), QStringList{tab});
    }
    // A light/dark value shows the checkbox on and the dark text.
    EXPECT_TRUE(find<QCheckBox>("iconPicker.darkToggle")->isChecked());
    EXPECT_EQ(find<FieldChrome>("iconPicker.dark")->text(), "symbol:moon");
}

TEST_F(IconPickerFieldTest, TheCardFollowsTheValueButKeepsJamfForWebAddressesAndAppForPaths) {
    field(std::nullopt);
    open();
    click("iconTab.App");
    type("iconPicker.app", "/Applications/Saf");
    EXPECT_EQ(checkedTabs(), QStringList{"App"});
    QTest::keyClicks(find<FieldChrome>("iconPicker.app"), "ari.app");
    EXPECT_EQ(checkedTabs(), QStringList{"App"});
    EXPECT_EQ(value.get(), ConfigValue("/Applications/Safari.app"));

    click("iconTab.File");
    type("iconPicker.file", "/Applications/Mail");
    EXPECT_EQ(checkedTabs(), QStringList{"File"});
    QTest::keyClicks(find<FieldChrome>("iconPicker.file"), ".app");
    EXPECT_EQ(checkedTabs(), QStringList{"App"});

    click("iconTab.URL");
    click("iconPicker.urlTemplate");
    EXPECT_EQ(value.get(), ConfigValue(IconServiceHosts::jamfIconURLTemplate()));
    EXPECT_EQ(checkedTabs(), QStringList{"Jamf Pro"});
    EXPECT_EQ(find<FieldChrome>("iconPicker.jamf")->text(), IconServiceHosts::jamfIconURLTemplate());
    type("iconPicker.jamf", "https://cdn.example.com/logo.png");
    EXPECT_EQ(checkedTabs(), QStringList{"Jamf Pro"});
    // Text no rule sorts keeps the tab too.
    type("iconPicker.jamf", "logo");
    EXPECT_EQ(checkedTabs(), QStringList{"Jamf Pro"});
    type("iconPicker.jamf", "symbol:star");
    EXPECT_EQ(checkedTabs(), QStringList{"Symbol"});

    // Closing forgets the chosen tab: reopened, the value decides again.
    click("iconTab.Color");
    click("iconPick.Icon");
    EXPECT_EQ(m_field->card(), nullptr);
    open();
    EXPECT_EQ(checkedTabs(), QStringList{"Symbol"});
}

TEST_F(IconPickerFieldTest, TheFollowRuleAsATable) {
    const QList<std::tuple<std::optional<Tab>, Tab, std::optional<Tab>>> cases{
        {std::nullopt, Tab::color, std::nullopt}, {Tab::color, Tab::color, std::nullopt},
        {Tab::url, Tab::jamf, std::nullopt},      {Tab::file, Tab::app, std::nullopt},
        {Tab::url, Tab::symbol, Tab::url},        {Tab::jamf, Tab::url, Tab::jamf},
        {Tab::app, Tab::file, Tab::app},          {Tab::file, Tab::url, Tab::file},
    };
    for (const auto& [detected, active, moved] : cases)
        EXPECT_EQ(IconPickerCard::followedTab(detected, active), moved);
}

TEST_F(IconPickerFieldTest, SymbolSearchAndTheCustomSymbolButton) {
    field(ConfigValue("symbol:star "));
    open();
    EXPECT_EQ(visibleSwatches().size(), 66);
    // Only an exact value highlights a swatch: the trailing space matters.
    EXPECT_FALSE(find<IconSwatchButton>("swatch.star")->isChecked());

    type("iconPicker.symbolSearch", "lock");
    EXPECT_EQ(visibleSwatches(), (QStringList{"clock", "lock", "lock.shield"}));
    type("iconPicker.symbolSearch", " WIFI ");
    EXPECT_EQ(visibleSwatches(), QStringList{"wifi"});

    type("iconPicker.symbolSearch", "star");
    EXPECT_EQ(visibleSwatches(), QStringList{"star"});
    EXPECT_FALSE(m_field->findChild<DashedAddButton*>()->isVisibleTo(m_field.get()));

    type("iconPicker.symbolSearch", " star.fill\t");
    EXPECT_TRUE(visibleSwatches().isEmpty());
    auto* use = find<DashedAddButton>("add.Use symbol:star.fill");
    ASSERT_TRUE(use->isVisibleTo(m_field.get()));
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(value.get(), ConfigValue("symbol:star.fill"));

    // A name the symbol table does not know offers nothing.
    type("iconPicker.symbolSearch", "not.a.symbol");
    EXPECT_FALSE(m_field->findChild<DashedAddButton*>()->isVisibleTo(m_field.get()));
    EXPECT_FALSE(IconPickerCard::customSymbolIsValid("symbol:star.fill"));
    EXPECT_FALSE(IconPickerCard::customSymbolIsValid("   "));

    click("swatch.gearshape");
    EXPECT_EQ(value.get(), ConfigValue("symbol:gearshape"));
    EXPECT_TRUE(find<IconSwatchButton>("swatch.gearshape")->isChecked());
}

TEST_F(IconPickerFieldTest, ChoicesWhileTheDarkVariantIsOnChangeOnlyTheLightEntry) {
    field(ConfigValue("symbol:sun"));
    open();
    QTest::mouseClick(find<QCheckBox>("iconPicker.darkToggle"), Qt::LeftButton);
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("symbol:sun", "symbol:sun"));
    type("iconPicker.dark", "symbol:moon");
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("symbol:sun", "symbol:moon"));

    click("swatch.star");
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("symbol:star", "symbol:moon"));
    click("iconTab.App");
    click("swatch.Slack");
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("/Applications/Slack.app", "symbol:moon"));
    click("iconTab.Color");
    click("iconColor.mint");
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("##mint", "symbol:moon"));
    EXPECT_TRUE(find<ColorDotButton>("iconColor.mint")->isChecked());
    EXPECT_FALSE(find<ColorDotButton>("iconColor.teal")->isChecked());

    // Off again: the dark text goes, the dark field hides.
    QTest::mouseClick(find<QCheckBox>("iconPicker.darkToggle"), Qt::LeftButton);
    EXPECT_EQ(value.get(), ConfigValue("##mint"));
    EXPECT_FALSE(find<FieldChrome>("iconPicker.dark")->isVisibleTo(m_field.get()));
}

TEST_F(IconPickerFieldTest, TheAppTabSaysSoWhenNoneOfItsAppsIsOnDisk) {
    for (const bool any : {false, true}) {
        SCOPED_TRACE(any ? "one app on disk" : "none on disk");
        installedApps = any ? QSet<QString>{"/Applications/Slack.app"} : QSet<QString>{};
        field(ConfigValue("symbol:sun"));
        open();
        click("iconTab.App");
        QLabel* none = m_field->findChild<QLabel*>("iconPicker.noApps");
        int swatches = 0;
        for (const QString& name : IconPickerCard::appPresets())
            if (auto* s = m_field->findChild<IconSwatchButton*>("swatch." + name); s && s->isVisible())
                ++swatches;
        if (any) {
            EXPECT_EQ(none, nullptr);
            EXPECT_EQ(swatches, IconPickerCard::appPresets().size());
        } else {
            ASSERT_NE(none, nullptr);
            EXPECT_TRUE(none->isVisible());
            EXPECT_GT(none->height(), 0);
            EXPECT_EQ(none->text(), "No apps found in /Applications.");
            EXPECT_EQ(swatches, 0);
        }
        // Typing a path still works either way.
        type("iconPicker.app", "/Applications/Tool.app");
        EXPECT_EQ(value.get(), ConfigValue("/Applications/Tool.app"));
        m_field.reset();
    }
}

TEST_F(IconPickerFieldTest, TheURLTabWarnsAboutScalingOnlyForBannersAndBackgrounds) {
    auto warned = [&] {
        for (auto* label : m_field->findChildren<QLabel*>())
            if (label->text().startsWith("Jamf's icon service scales images") &&
                label->isVisibleTo(m_field.get()))
                return true;
        return false;
    };
    for (IconImageRole role : {IconImageRole::banner, IconImageRole::background, IconImageRole::icon}) {
        field(ConfigValue("https://example.com/a.png"), role);
        open();
        EXPECT_EQ(warned(), role != IconImageRole::icon);
    }
}

TEST_F(IconPickerFieldTest, TheJamfTabOffersTheDropZoneOnlyWithAProjectSizedByRole) {
    field(ConfigValue(IconServiceHosts::jamfIconURLTemplate()));
    open();
    ASSERT_NE(m_field->findChild<IconDropZone*>(), nullptr);
    EXPECT_EQ(m_field->findChild<IconDropZone*>()->prompt(),
              "Drop an image here to upload it to Jamf Pro (fitted to 512×512)");
    field(ConfigValue(IconServiceHosts::jamfIconURLTemplate()), IconImageRole::background);
    open();
    EXPECT_EQ(m_field->findChild<IconDropZone*>()->prompt(),
              "Drop an image here to upload it to Jamf Pro (served at up to 512 px)");

    // Outside a document window.
    value = iconKey(ConfigValue(IconServiceHosts::jamfIconURLTemplate()));
    PickerContext noProject = context();
    noProject.project = nullptr;
    m_field = std::make_unique<IconPickerField>(noProject, "Icon", value, "", IconImageRole::icon);
    m_field->show();
    open();
    EXPECT_EQ(m_field->findChild<IconDropZone*>(), nullptr);
    click("jamfBrowser.Jamf Pro icons");
    ASSERT_NE(m_field->card()->librarySheet(), nullptr);
    EXPECT_EQ(m_field->card()->librarySheet()->findChild<JamfIconLibraryPopover*>(), nullptr);
}

TEST_F(IconPickerFieldTest, APickInTheLibrarySheetWritesTheAddressAndClosesIt) {
    library->merge({{"5", "Logo.png", "https://cdn.example.com/5.png", "Logo.png", server.baseURL(),
                     QDateTime::currentDateTimeUtc()}});
    connect(server);
    field(IconPickerModel::lightDark("symbol:a", "symbol:b"));
    open();
    click("iconTab.Jamf Pro");
    click("jamfBrowser.App Installers");
    QDialog* sheet = m_field->card()->librarySheet();
    ASSERT_NE(sheet, nullptr);
    auto* popover = sheet->findChild<JamfIconLibraryPopover*>();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->source(), JamfIconLibrarySource::appInstallers);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("jamfLibrary.source.Jamf Pro icons"),
                      Qt::LeftButton);
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("jamfIcon.5"), Qt::LeftButton);
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("https://cdn.example.com/5.png", "symbol:b"));
    EXPECT_FALSE(sheet->isVisible());
    // A web address of another host keeps the card on the Jamf Pro tab.
    EXPECT_EQ(checkedTabs(), QStringList{"Jamf Pro"});

    // Done closes it too, without a change.
    click("jamfBrowser.Jamf Pro icons");
    sheet = m_field->card()->librarySheet();
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("jamfLibrary.done"), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(value.get(), IconPickerModel::lightDark("https://cdn.example.com/5.png", "symbol:b"));
}
