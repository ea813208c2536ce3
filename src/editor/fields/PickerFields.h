#pragma once

#include "model/DictBinding.h"
#include "model/ValueBinding.h"

#include <QStringList>

#include <functional>

class QWidget;

struct PickerContext;

// The picker controls that fields, forms and sidebars place: the one place that
// decides which control edits an image key, an Installomator label, a department
// or building list and a policy trigger. Each works with the stores of the
// context it is given (a copy is kept; the stores outlive the controls).
namespace PickerFields {

enum class ImageRole { icon, banner, background };

// The field of an image-source key (an icon, a banner, a background).
QWidget* iconPickerField(const PickerContext& context, const QString& title, ValueBinding value,
                         const QString& placeholder, ImageRole role, QWidget* parent);

// The Installomator label of an action; picking a label fills the action's
// "installomator", "label" and "icon".
QWidget* installomatorLabelField(const PickerContext& context, DictBinding action, QWidget* parent);

// "Browse Jamf Pro…" for a policy's custom trigger.
QWidget* policyTriggerBrowseButton(const PickerContext& context,
                                   std::function<void(const QString& trigger)> onPick, QWidget* parent);

// "Browse Departments…" / "Browse Buildings…"; `existing` is asked each time the
// button is pressed.
enum class JamfNames { departments, buildings };
QWidget* jamfNamesBrowseButton(const PickerContext& context, JamfNames kind,
                               std::function<QStringList()> existing,
                               std::function<void(const QStringList& picked)> onAdd, QWidget* parent);

} // namespace PickerFields
