#pragma once

#include "widgets/DictBinding.h"
#include "widgets/ValueBinding.h"

#include <QStringList>

#include <functional>

class QLayout;
class QWidget;

struct PickerContext;

// The views the fields, forms and sidebars take from the pickers library:
// the one place that decides which control edits an image key, an
// Installomator label, a department or building list, a policy trigger, and
// which layout wraps pills into rows.
namespace NeighbourViews {

// The stores the pickers made here work with; the process-wide ones until the
// composition root (or a test) installs others. A picker finds the project of
// its window through the context's projectOf when it needs one.
void setPickerContext(const PickerContext& context);
const PickerContext& pickerContext();

enum class ImageRole { icon, banner, background };

// The field of an image-source key (an icon, a banner, a background).
QWidget* iconPickerField(const QString& title, ValueBinding value, const QString& placeholder, ImageRole role,
                         QWidget* parent);

// The Installomator label of an action; picking a label fills the action's
// "installomator", "label" and "icon".
QWidget* installomatorLabelField(DictBinding action, QWidget* parent);

// "Browse Jamf Pro…" for a policy's custom trigger.
QWidget* policyTriggerBrowseButton(std::function<void(const QString& trigger)> onPick, QWidget* parent);

// "Browse Departments…" / "Browse Buildings…"; `existing` is asked each time the
// button is pressed.
enum class JamfNames { departments, buildings };
QWidget* jamfNamesBrowseButton(JamfNames kind, std::function<QStringList()> existing,
                               std::function<void(const QStringList& picked)> onAdd, QWidget* parent);

// A layout that flows its items left to right and wraps them into rows.
QLayout* wrapLayout(int spacing, QWidget* parent);

} // namespace NeighbourViews
