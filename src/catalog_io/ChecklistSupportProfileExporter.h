#pragma once

#include "model/ConfigDict.h"

class ProjectModel;

// The profile Setup Checklist needs beside its settings: Full Disk Access
// for the app and a pre-approved login item. It depends only on the
// project's prefix, organization and kept UUIDs, never on the checklist.
namespace ChecklistSupportProfileExporter {

// May add the three support UUIDs to the project's metadata.
ConfigDict profile(ProjectModel& model);

} // namespace ChecklistSupportProfileExporter
