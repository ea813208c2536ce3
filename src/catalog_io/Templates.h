#pragma once

#include "model/ConfigDict.h"
#include "model/MDMTarget.h"

class ProjectModel;

// The starting configurations of a project: a blank and a sample one per
// domain. Each call builds a fresh value; key order is part of the result.
// (The sample checklist is assembled from the step library, which is why the
// templates live beside it rather than in the model.)
namespace Templates {
ConfigDict blankSetupManager();
ConfigDict blankChecklist();
ConfigDict blankWelcome();
ConfigDict sampleSetupManager(MDMTarget target);
ConfigDict sampleChecklist();
ConfigDict sampleWelcome();
// The Setup Manager computer identifier variable of a management server.
QString computerIDVariable(MDMTarget target);
// Sets the project's Setup Manager computerID to the target's variable, in
// place when present, else as the last key. Touches nothing else.
void applyTarget(MDMTarget target, ProjectModel& to);
} // namespace Templates
