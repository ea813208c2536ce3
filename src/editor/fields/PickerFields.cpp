#include "PickerFields.h"

#include "editor/pickers/IconPickerField.h"
#include "editor/pickers/InstallomatorLabelField.h"
#include "editor/pickers/JamfNamesBrowseButton.h"
#include "editor/pickers/PickerContext.h"
#include "editor/pickers/PolicyTriggerBrowseButton.h"

#include <QWidget>

namespace PickerFields {

namespace {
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

QWidget* iconPickerField(const PickerContext& context, const QString& title, ValueBinding value,
                         const QString& placeholder, ImageRole role, QWidget* parent) {
    return new IconPickerField(context, title, std::move(value), placeholder, imageRole(role), parent);
}

QWidget* installomatorLabelField(const PickerContext& context, DictBinding action, QWidget* parent) {
    return new InstallomatorLabelField(context, std::move(action), parent);
}

QWidget* policyTriggerBrowseButton(const PickerContext& context, std::function<void(const QString&)> onPick,
                                   QWidget* parent) {
    auto* button = new PolicyTriggerBrowseButton(context, parent);
    QObject::connect(button, &PolicyTriggerBrowseButton::picked, button, std::move(onPick));
    return button;
}

QWidget* jamfNamesBrowseButton(const PickerContext& context, JamfNames kind,
                               std::function<QStringList()> existing,
                               std::function<void(const QStringList&)> onAdd, QWidget* parent) {
    auto* button =
        new JamfNamesBrowseButton(context,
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

} // namespace PickerFields
