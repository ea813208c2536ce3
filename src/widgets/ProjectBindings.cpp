#include "ProjectBindings.h"

#include "model/ProjectModel.h"

namespace ProjectBindings {

DictBinding domain(ProjectModel& model, Domain domain) {
    return DictBinding(
        [&model, domain] { return model.configuration(domain); },
        [&model, domain](const ConfigDict& config) { model.setConfiguration(domain, config); },
        [&model, domain](QObject* context, std::function<void()> onChange) {
            switch (domain) {
            case Domain::setupManager:
                QObject::connect(&model, &ProjectModel::setupManagerChanged, context, std::move(onChange));
                break;
            case Domain::setupChecklist:
                QObject::connect(&model, &ProjectModel::setupChecklistChanged, context, std::move(onChange));
                break;
            case Domain::welcome:
                QObject::connect(&model, &ProjectModel::welcomeChanged, context, std::move(onChange));
                break;
            }
        });
}

} // namespace ProjectBindings
