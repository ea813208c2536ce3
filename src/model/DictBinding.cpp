#include "model/DictBinding.h"

#include "model/ValueBinding.h"

#include "model/ProjectModel.h"

#include <QPointer>

DictBinding::DictBinding(Getter get, Setter set, Observer observe, QString path)
    : m_get(std::move(get)), m_set(std::move(set)), m_observe(std::move(observe)), m_path(std::move(path)) {}

namespace {

QString joined(QString path, const QStringList& segments) {
    for (const QString& segment : segments)
        path = path.isEmpty() ? segment : path + QLatin1Char('.') + segment;
    return path;
}

} // namespace

DictBinding DictBinding::domain(ProjectModel& model, Domain domain) {
    QPointer<ProjectModel> project(&model);
    auto get = [project, domain] { return project ? project->configuration(domain) : ConfigDict(); };
    auto set = [project, domain](const ConfigDict& dict) {
        if (project)
            project->setConfiguration(domain, dict);
    };
    auto observe = [project, domain](QObject* receiver,
                                     std::function<void()> changed) -> QMetaObject::Connection {
        if (!project)
            return {};
        switch (domain) {
        case Domain::setupManager:
            return QObject::connect(project, &ProjectModel::setupManagerChanged, receiver,
                                    std::move(changed));
        case Domain::setupChecklist:
            return QObject::connect(project, &ProjectModel::setupChecklistChanged, receiver,
                                    std::move(changed));
        case Domain::welcome:
            break;
        }
        return QObject::connect(project, &ProjectModel::welcomeChanged, receiver, std::move(changed));
    };
    return DictBinding(get, set, observe);
}

ConfigDict DictBinding::get() const {
    return m_get ? m_get() : ConfigDict();
}

void DictBinding::set(const ConfigDict& dict) const {
    if (m_set)
        m_set(dict);
}

QMetaObject::Connection DictBinding::observe(QObject* receiver, std::function<void()> changed) const {
    return m_observe ? m_observe(receiver, std::move(changed)) : QMetaObject::Connection();
}

QStringList DictBinding::segments(const QString& dottedPath) {
    return dottedPath.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

ValueBinding DictBinding::value(const QString& dottedPath) const {
    return valueAt(segments(dottedPath));
}

ValueBinding DictBinding::valueAt(const QStringList& path) const {
    const DictBinding parent = *this;
    auto get = [parent, path]() { return parent.get().pathAt(path); };
    auto set = [parent, path](const std::optional<ConfigValue>& value) {
        if (path.isEmpty())
            return;
        ConfigDict dict = parent.get();
        dict.setPathAt(path, value);
        parent.set(dict);
    };
    return ValueBinding(get, set, m_observe, joined(m_path, path));
}

DictBinding DictBinding::nested(const QStringList& path) const {
    const ValueBinding at = valueAt(path);
    auto get = [at]() {
        const std::optional<ConfigValue> value = at.get();
        return value && value->isDict() ? value->dict() : ConfigDict();
    };
    auto set = [at](const ConfigDict& dict) { at.set(ConfigValue(dict)); };
    return DictBinding(get, set, m_observe, at.keyPath());
}
