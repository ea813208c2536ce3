#pragma once

#include "Binding.h"

#include "model/Domain.h"

class ProjectModel;

// Bindings onto the configurations of an open project.
namespace ProjectBindings {

// The whole configuration of one domain: reads the model's dictionary, writes it
// back whole, and reports the domain's change signal. The binding must not
// outlive the model.
DictBinding domain(ProjectModel& model, Domain domain);

} // namespace ProjectBindings
