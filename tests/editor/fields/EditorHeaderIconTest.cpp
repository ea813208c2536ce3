#include "FieldFixture.h"
#include "support/EditorPickers.h"
#include "support/IconSourceForms.h"

#include "editor/fields/ActionEditor.h"
#include "editor/fields/StepEditor.h"
#include "look/Tokens.h"

namespace {

class EditorHeaders : public FieldFixture {};

// The action and step editors' headers draw the item's icon in every form the configurations
// write, at 40 points in the kind's colour; without a picture of its own, the kind's symbol.
TEST_F(EditorHeaders, EditorHeadersDrawEveryFormOfTheItemsIcon) {
    IconSourceForms forms;
    const auto withIcon = [](ConfigDict item, const std::optional<ConfigValue>& icon) {
        if (icon)
            item.set(QStringLiteral("icon"), *icon);
        return item;
    };
    const QColor shell("#5856D6"), agreement("#AF52DE");
    for (const IconSourceForms::Form& form : forms.forms(QStringLiteral("symbol:terminal"))) {
        model.setItems({withIcon({{"shell", "/bin/ls"}}, form.source)}, Domain::setupManager);
        ActionEditor action(model, 0, pickers());
        IconSourceForms::expectDraws(action.findChild<QWidget*>("action.icon"), form, 40, shell);
    }
    for (const IconSourceForms::Form& form : forms.forms(QStringLiteral("symbol:checkmark.circle"))) {
        model.setItems({withIcon({{"kind", "agreement"}, {"identifier", "a"}}, form.source)},
                       Domain::setupChecklist);
        StepEditor step(model, 0, pickers());
        IconSourceForms::expectDraws(step.findChild<QWidget*>("step.icon"), form, 40, agreement);
    }
    // A step of no known kind takes the system accent and the gear.
    model.setItems({{{"identifier", "x"}}}, Domain::setupChecklist);
    StepEditor unknown(model, 0, pickers());
    IconSourceForms::expectDraws(
        unknown.findChild<QWidget*>("step.icon"),
        {"unknown kind", ConfigValue(), "symbol:gearshape", [](const QImage&, const QColor&) {}}, 40,
        Tokens::accent(Tokens::isDark(unknown.palette())));
}

// An icon set on the action while its editor is open (a picture dropped on its row, an
// App Installers icon chosen) shows in the header at once.
TEST_F(EditorHeaders, TheHeaderFollowsTheItemsIcon) {
    IconSourceForms forms;
    model.setItems({{{"label", "Chrome"}, {"installomator", "googlechromepkg"}}}, Domain::setupManager);
    ActionEditor action(model, 0, pickers());
    ASSERT_TRUE(IconSourceForms::downloaded(forms.remoteURL()));
    model.setItems({{{"label", "Chrome"}, {"installomator", "googlechromepkg"}, {"icon", forms.remoteURL()}}},
                   Domain::setupManager);
    QCoreApplication::processEvents();
    IconSourceForms::expectDraws(
        action.findChild<QWidget*>("action.icon"),
        {"chosen", ConfigValue(forms.remoteURL()), forms.remoteURL(),
         [](const QImage& image, const QColor&) {
             EXPECT_TRUE(IconSourceForms::near(image.pixelColor(20, 20),
                                               QColor::fromRgba(IconSourceForms::remoteBlue)));
         }},
        40, QColor("#34C759"));
}

} // namespace
