#pragma once

#include "DictBinding.h"
#include "ValueBinding.h"

#include <QStringList>

#include <functional>

class QLayout;
class QWidget;

// The views the fields, forms and sidebars take from the pickers library:
// the one place that decides which control edits an image key, an
// Installomator label, a department or building list, a policy trigger, and
// which layout wraps pills into rows. Until the pickers land, plain stand-ins
// serve here (a monospaced text field for an image source or label; no
// browse buttons); swapping one in is a change to its function alone.
namespace NeighbourViews {

enum class ImageRole { icon, banner, background };

// The field of an image-source key (an icon, a banner, a background).
QWidget* iconPickerField(const QString& title, ValueBinding value, const QString& placeholder, ImageRole role,
                         QWidget* parent);

// The Installomator label of an action; picking a label fills the action's
// "installomator", "label" and "icon".
QWidget* installomatorLabelField(DictBinding action, QWidget* parent);

// "Browse Jamf Pro…" for a policy's custom trigger, or null where there is none yet.
QWidget* policyTriggerBrowseButton(std::function<void(const QString& trigger)> onPick, QWidget* parent);

// "Browse Departments…" / "Browse Buildings…", or null where there is none yet.
enum class JamfNames { departments, buildings };
QWidget* jamfNamesBrowseButton(JamfNames kind, std::function<QStringList()> existing,
                               std::function<void(const QStringList& picked)> onAdd, QWidget* parent);

// A layout that flows its items left to right and wraps them into rows.
QLayout* wrapLayout(int spacing, QWidget* parent);

} // namespace NeighbourViews
