#include "ProjectModel.h"

#include "PlistCodec.h"
#include "ProjectDocumentError.h"

ProjectModel::ProjectModel(QObject* parent) : QObject(parent) {}

namespace {
// Stores the value; emits only when it differs from the one it replaces.
template <typename T, typename Signal>
void replace(ProjectModel* model, T& slot, const T& value, Signal signal) {
    const bool changed = !(slot == value);
    slot = value;
    if (changed)
        emit(model->*signal)();
}
} // namespace

void ProjectModel::setTarget(MDMTarget target) {
    replace(this, m_target, target, &ProjectModel::targetChanged);
}
void ProjectModel::setActiveTab(ProductTab tab) {
    replace(this, m_activeTab, tab, &ProjectModel::activeTabChanged);
}
void ProjectModel::setMetadata(const ProfileMetadata& metadata) {
    replace(this, m_metadata, metadata, &ProjectModel::metadataChanged);
}
void ProjectModel::setIconLibrary(const IconLibrary& icons) {
    replace(this, m_iconLibrary, icons, &ProjectModel::iconLibraryChanged);
}
void ProjectModel::setSetupManager(const ConfigDict& config) {
    replace(this, m_setupManager, config, &ProjectModel::setupManagerChanged);
}
void ProjectModel::setSetupChecklist(const ConfigDict& config) {
    replace(this, m_setupChecklist, config, &ProjectModel::setupChecklistChanged);
}
void ProjectModel::setWelcome(const ConfigDict& config) {
    replace(this, m_welcome, config, &ProjectModel::welcomeChanged);
}

void ProjectModel::updateMetadata(const std::function<void(ProfileMetadata&)>& change) {
    change(m_metadata);
    emit metadataChanged();
}

void ProjectModel::updateIconLibrary(const std::function<void(IconLibrary&)>& change) {
    change(m_iconLibrary);
    emit iconLibraryChanged();
}

const ConfigDict& ProjectModel::configuration(Domain domain) const {
    switch (domain) {
    case Domain::setupManager:
        return m_setupManager;
    case Domain::setupChecklist:
        return m_setupChecklist;
    case Domain::welcome:
        return m_welcome;
    }
    return m_welcome;
}

void ProjectModel::setConfiguration(Domain domain, const ConfigDict& config) {
    switch (domain) {
    case Domain::setupManager:
        setSetupManager(config);
        break;
    case Domain::setupChecklist:
        setSetupChecklist(config);
        break;
    case Domain::welcome:
        setWelcome(config);
        break;
    }
}

std::optional<QString> ProjectModel::listKey(Domain domain) {
    switch (domain) {
    case Domain::setupManager:
        return QStringLiteral("enrollmentActions");
    case Domain::setupChecklist:
        return QStringLiteral("steps");
    case Domain::welcome:
        return std::nullopt;
    }
    return std::nullopt;
}

QList<ConfigDict> ProjectModel::items(Domain domain) const {
    QList<ConfigDict> out;
    const auto key = listKey(domain);
    if (!key)
        return out;
    const ConfigValue* list = configuration(domain).find(*key);
    if (!list || !list->isArray())
        return out;
    for (const ConfigValue& element : list->array())
        if (const ConfigDict* d = element.asDict())
            out.append(*d);
    return out;
}

void ProjectModel::setItems(const QList<ConfigDict>& items, Domain domain) {
    const auto key = listKey(domain);
    if (!key)
        return;
    ConfigDict config = configuration(domain);
    config.insert(*key, ConfigValue::dicts(items));
    setConfiguration(domain, config);
}

ProjectModel::Snapshot ProjectModel::snapshot() const {
    Snapshot s;
    s.version = 1;
    s.target = m_target;
    s.activeTab = m_activeTab;
    s.metadata = m_metadata;
    s.iconLibrary = m_iconLibrary;
    for (Domain domain : allDomains()) {
        const ConfigValue config(configuration(domain));
        if (auto bad = PlistCodec::findUnwritableText(config))
            throw ProjectDocumentError(QStringLiteral("The configuration of “%1” cannot be saved: %2")
                                           .arg(rawValue(domain), bad->message()));
        s.domains.insert(rawValue(domain), PlistCodec::encodeString(config));
    }
    return s;
}

void ProjectModel::apply(const Snapshot& snapshot) {
    ConfigDict read[3];
    for (Domain domain : allDomains()) {
        const QString text = snapshot.domains.value(rawValue(domain));
        if (text.isEmpty())
            continue;
        const ConfigValue root = PlistCodec::decode(text.toUtf8());
        if (!root.isDict())
            throw PlistCodec::DecodeError(QStringLiteral("Expected a <plist> with a top-level <dict>."));
        read[int(domain)] = root.dict();
    }
    setTarget(snapshot.target);
    setActiveTab(snapshot.activeTab);
    setMetadata(snapshot.metadata);
    setIconLibrary(snapshot.iconLibrary);
    for (Domain domain : allDomains())
        setConfiguration(domain, read[int(domain)]);
}
