#pragma once

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QByteArray>

class ProjectModel;

// A domain's settings as they leave the editor: recorded progress and empty
// top-level texts removed, keys in the order the tools' documentation uses.
namespace PlistExporter {

ConfigDict exportDict(const ProjectModel& model, Domain domain);
// The XML property-list document of exportDict.
QByteArray exportData(const ProjectModel& model, Domain domain);

} // namespace PlistExporter
