#pragma once

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QByteArray>

class ProjectModel;

// A domain's settings as they leave the editor: recorded progress and empty
// top-level texts removed, keys in the order the tools' documentation uses.
namespace PlistExporter {

ConfigDict exportDict(const ProjectModel& model, Domain domain);
// The two halves of exportDict, for a caller that keeps what it made of each
// element of a list from one export to the next. exportTopLevel is the
// configuration with its own keys cleaned up and ordered, the lists' elements
// as they stand; exportDict then gives every element of a list under a key
// that ordersElements holds for as exportElement makes it, and leaves the
// elements of other lists unchanged.
ConfigDict exportTopLevel(const ConfigDict& configuration, Domain domain);
bool ordersElements(Domain domain, const QString& key);
ConfigValue exportElement(const ConfigValue& element);
// The XML property-list document of exportDict.
QByteArray exportData(const ProjectModel& model, Domain domain);

} // namespace PlistExporter
