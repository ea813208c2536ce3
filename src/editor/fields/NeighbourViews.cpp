#include "NeighbourViews.h"

#include "editor/pickers/IconPickerField.h"
#include "editor/pickers/InstallomatorLabelField.h"
#include "editor/pickers/JamfNamesBrowseButton.h"
#include "editor/pickers/PickerContext.h"
#include "editor/pickers/PolicyTriggerBrowseButton.h"
#include "editor/pickers/WrapLayout.h"

#include <QLayout>
#include <QWidget>

#include <optional>

namespace NeighbourViews {

namespace {
std::optional<PickerContext>& installed() {
    static std::optional<PickerContext> context;
    return context;
}

IconImageRole imageRole(ImageRole role) {
    switch (role) {
    case ImageRole::banner:
        return IconImageRole::banner;
    case ImageRole::background:
        return IconImageRole::background;
    case ImageRole::icon:
        break;
    }
    return IconImageRole::icon;
}
} // namespace

void setPickerContext(const PickerContext& context) {
    installed() = context;
}

const PickerContext& pickerContext() {
    if (!installed())
        installed() = PickerContext::shared(nullptr);
    return *installed();
}

QWidget* iconPickerField(const QString& title, ValueBinding value, const QString& placeholder, ImageRole role,
                         QWidget* parent) {
    return new IconPickerField(pickerContext(), title, std::move(value), placeholder, imageRole(role),
                               parent);
}

QWidget* installomatorLabelField(DictBinding action, QWidget* parent) {
    return new InstallomatorLabelField(pickerContext(), std::move(action), parent);
}

QWidget* policyTriggerBrowseButton(std::function<void(const QString&)> onPick, QWidget* parent) {
    auto* button = new PolicyTriggerBrowseButton(pickerContext(), parent);
    QObject::connect(button, &PolicyTriggerBrowseButton::picked, button, std::move(onPick));
    return button;
}

QWidget* jamfNamesBrowseButton(JamfNames kind, std::function<QStringList()> existing,
                               std::function<void(const QStringList&)> onAdd, QWidget* parent) {
    auto* button =
        new JamfNamesBrowseButton(pickerContext(),
                                  kind == JamfNames::departments ? JamfNamesBrowseButton::Kind::departments
                                                                 : JamfNamesBrowseButton::Kind::buildings,
                                  parent);
    // Pressed comes before the click that opens the popover, so it shows the owner's list as it is.
    QObject::connect(button, &QAbstractButton::pressed, button, [button, existing] {
        if (existing)
            button->setExisting(existing());
    });
    QObject::connect(button, &JamfNamesBrowseButton::added, button, std::move(onAdd));
    return button;
}

QLayout* wrapLayout(int spacing, QWidget* parent) {
    return new WrapLayout(spacing, parent);
}

} // namespace NeighbourViews
