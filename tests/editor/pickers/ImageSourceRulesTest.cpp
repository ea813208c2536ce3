// The image-source value rules: sorting a text into a picker tab, and the light
// and dark reads, writes and toggles.
#include "editor/pickers/IconPickerModel.h"
#include "editor/pickers/IconPickerTab.h"
#include "editor/pickers/IconServiceHosts.h"

#include "model/DictBinding.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

namespace {

using Tab = IconPickerTab;
using Value = std::optional<ConfigValue>;

ConfigValue dict(std::initializer_list<std::pair<QString, ConfigValue>> pairs) {
    return ConfigValue(ConfigDict(pairs));
}

// The value as property-list text, so key order shows in a failure.
QString text(const Value& value) {
    if (!value)
        return QStringLiteral("<absent>");
    return PlistCodec::encodeString(ConfigValue(ConfigDict{{"v", *value}}));
}

// The "icon" key of a project's Setup Checklist configuration holding `value`.
ValueBinding bound(ProjectModel& project, const Value& value) {
    ConfigDict config;
    config.set("icon", value);
    project.setSetupChecklist(config);
    return DictBinding::domain(project, Domain::setupChecklist).value("icon");
}

} // namespace

TEST(IconPickerTabTest, DetectionFollowsTheRulesInOrder) {
    const QString icons = IconServiceHosts::jamfIcons();
    const QString installers = IconServiceHosts::appInstallers();
    const QList<std::pair<QString, std::optional<Tab>>> cases{
        {"symbol:gearshape", Tab::symbol},
        {"symbol:https://" + icons + "/x", Tab::symbol},
        {"https://" + icons + "/icon/hash_abc", Tab::jamf},
        {"https://" + installers + "/x/icon.png", Tab::jamf},
        {"see " + icons, Tab::jamf}, // merely containing the host is enough
        {"http://" + icons + "/Safari.app", Tab::jamf},
        {"https://example.com/icon.png", Tab::url},
        {"http://example.com/Safari.app", Tab::url},
        {"/Applications/Safari.app", Tab::app},
        {"Safari.app", Tab::app},
        {"##teal", Tab::color},
        {"#xyz", Tab::color},
        {"#FF00AA", Tab::color},
        {"/Library/Branding/icon.png", Tab::file},
        {"icon.png", std::nullopt},
        {"", std::nullopt},
        {"SYMBOL:star", std::nullopt},
        {"HTTPS://example.com/a.png", std::nullopt},
        {"name:Checklist", std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(IconPickerTabs::detect(input), expected) << qPrintable(input);
}

TEST(IconPickerTabTest, TitlesAndOrder) {
    QStringList titles;
    for (Tab tab : IconPickerTabs::allCases())
        titles << IconPickerTabs::title(tab);
    EXPECT_EQ(titles, (QStringList{"Symbol", "App", "URL", "File", "Color", "Jamf Pro"}));
    for (Tab tab : IconPickerTabs::allCases())
        EXPECT_EQ(IconPickerTabs::fromTitle(IconPickerTabs::title(tab)), tab);
    EXPECT_EQ(IconPickerTabs::fromTitle("jamf pro"), std::nullopt);
    EXPECT_EQ(IconServiceHosts::jamfIconURLTemplate(),
              "https://" + IconServiceHosts::jamfIcons() + "/icon/hash_");
    EXPECT_EQ(IconPickerTabs::detect(IconServiceHosts::jamfIconURLTemplate()), Tab::jamf);
}

TEST(IconPickerModelTest, LightAndDarkReads) {
    const QList<std::tuple<Value, QString, QString>> cases{
        {std::nullopt, "", ""},
        {ConfigValue("symbol:star"), "symbol:star", ""},
        {dict({{"light", "symbol:sun"}, {"dark", "symbol:moon"}}), "symbol:sun", "symbol:moon"},
        {dict({{"dark", "symbol:moon"}}), "", "symbol:moon"},
        // Any dictionary is read, not only a light/dark one.
        {dict({{"light", "symbol:star"}, {"size", 3}}), "symbol:star", ""},
        {dict({{"light", 5}, {"dark", true}}), "", ""},
        {ConfigValue(7), "", ""},
        {ConfigValue(true), "", ""},
        {ConfigValue(QByteArray("x")), "", ""},
        {ConfigValue(ConfigArray{ConfigValue("symbol:star")}), "", ""},
    };
    for (const auto& [value, light, dark] : cases) {
        EXPECT_EQ(IconPickerModel::lightString(value), light) << qPrintable(text(value));
        EXPECT_EQ(IconPickerModel::darkString(value), dark) << qPrintable(text(value));
    }
}

TEST(IconPickerModelTest, WritesAndToggles) {
    enum class Op { light, dark, toggle };
    const ConfigValue lightDark = dict({{"light", "symbol:sun"}, {"dark", "symbol:moon"}});
    const ConfigValue odd = dict({{"light", "symbol:star"}, {"size", 3}});
    const QList<std::tuple<Value, Op, QString, Value>> cases{
        // Light writes: a plain value becomes the text or goes away.
        {ConfigValue("symbol:a"), Op::light, "", std::nullopt},
        {std::nullopt, Op::light, "symbol:a", ConfigValue("symbol:a")},
        {ConfigValue(5), Op::light, "#FFF", ConfigValue("#FFF")},
        {odd, Op::light, "symbol:b", ConfigValue("symbol:b")},
        // On a light/dark dictionary both entries are written, light first.
        {lightDark, Op::light, "", dict({{"light", ""}, {"dark", "symbol:moon"}})},
        {lightDark, Op::light, "symbol:x", dict({{"light", "symbol:x"}, {"dark", "symbol:moon"}})},
        {dict({{"dark", "symbol:moon"}}), Op::light, "symbol:sun",
         dict({{"light", "symbol:sun"}, {"dark", "symbol:moon"}})},
        // Dark writes always give a light/dark dictionary.
        {std::nullopt, Op::dark, "symbol:moon", dict({{"light", ""}, {"dark", "symbol:moon"}})},
        {ConfigValue("symbol:sun"), Op::dark, "", dict({{"light", "symbol:sun"}, {"dark", ""}})},
        // Toggling on copies the light text; off keeps only it.
        {std::nullopt, Op::toggle, "", dict({{"light", ""}, {"dark", ""}})},
        {dict({{"light", ""}, {"dark", ""}}), Op::toggle, "", std::nullopt},
        {dict({{"light", ""}, {"dark", "symbol:moon"}}), Op::toggle, "", std::nullopt},
        {lightDark, Op::toggle, "", ConfigValue("symbol:sun")},
        {ConfigValue("symbol:sun"), Op::toggle, "", dict({{"light", "symbol:sun"}, {"dark", "symbol:sun"}})},
        {odd, Op::toggle, "", dict({{"light", "symbol:star"}, {"dark", "symbol:star"}})},
        {ConfigValue(3.5), Op::toggle, "", dict({{"light", ""}, {"dark", ""}})},
    };
    for (const auto& [before, op, input, after] : cases) {
        ProjectModel project;
        const ValueBinding binding = bound(project, before);
        const IconPickerModel model(binding);
        switch (op) {
        case Op::light:
            model.writeLight(input);
            break;
        case Op::dark:
            model.writeDark(input);
            break;
        case Op::toggle:
            model.toggleDark();
            break;
        }
        EXPECT_EQ(text(binding.get()), text(after))
            << "from " << qPrintable(text(before)) << " with " << qPrintable(input);
    }
}

TEST(IconPickerModelTest, ReadsSeeTheStoredValueEveryTime) {
    ProjectModel project;
    const ValueBinding binding = bound(project, std::nullopt);
    const IconPickerModel model(binding);
    EXPECT_FALSE(model.hasDarkVariant());
    binding.set(dict({{"light", "symbol:a"}, {"dark", "symbol:b"}}));
    EXPECT_TRUE(model.hasDarkVariant());
    EXPECT_EQ(model.lightString(), "symbol:a");
    EXPECT_EQ(model.darkString(), "symbol:b");
    // Written to the project: the key order of the dictionary is light, dark.
    EXPECT_EQ(project.setupChecklist().value("icon")->dict().keys(), (QStringList{"light", "dark"}));
    // A dictionary with one of the two keys counts; with another key it does not.
    binding.set(dict({{"dark", "symbol:b"}}));
    EXPECT_TRUE(model.hasDarkVariant());
    binding.set(dict({{"light", "symbol:a"}, {"x", "y"}}));
    EXPECT_FALSE(model.hasDarkVariant());
}
