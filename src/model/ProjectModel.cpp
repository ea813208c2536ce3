#include "ProjectModel.h"

#include "PlistCodec.h"
#include "ProjectDocumentError.h"

#include <algorithm>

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

namespace {

const ConfigArray* itemList(const ConfigDict& configuration, Domain domain) {
    const std::optional<QString> key = ProjectModel::listKey(domain);
    const ConfigValue* list = key ? configuration.find(*key) : nullptr;
    return list ? list->asArray() : nullptr;
}

// Where the item `index` (counting dictionaries only) stands in the list, or -1.
qsizetype positionOf(const ConfigArray& list, qsizetype index) {
    if (index < 0)
        return -1;
    for (qsizetype at = 0, seen = 0; at < list.size(); ++at)
        if (list.at(at).isDict() && seen++ == index)
            return at;
    return -1;
}

} // namespace

QList<ConfigDict> ProjectModel::items(Domain domain) const {
    QList<ConfigDict> out;
    const ConfigArray* list = itemList(configuration(domain), domain);
    if (!list)
        return out;
    out.reserve(list->size());
    for (const ConfigValue& element : *list)
        if (const ConfigDict* d = element.asDict())
            out.append(*d);
    return out;
}

void ProjectModel::setItems(const QList<ConfigDict>& items, Domain domain) {
    const auto key = listKey(domain);
    if (!key)
        return;
    const ConfigArray* before = itemList(configuration(domain), domain);
    const qsizetype count = before ? before->size() : 0;
    // An item handed back unchanged keeps its element's storage: walking both
    // lists, the element a list edit leaves next (an edited or inserted item
    // does not move on, a removed one is stepped over, a duplicate stands just
    // behind its original).
    const auto shared = [&](qsizetype at, const ConfigDict& item) -> const ConfigValue* {
        if (at < 0 || at >= count)
            return nullptr;
        const ConfigDict* old = before->at(at).asDict();
        return old && old->sharesStorageWith(item) ? &before->at(at) : nullptr;
    };
    ConfigArray list;
    list.reserve(items.size());
    qsizetype next = 0;
    for (const ConfigDict& item : items) {
        if (const ConfigValue* kept = shared(next, item)) {
            list.append(*kept);
            ++next;
        } else if (const ConfigValue* after = shared(next + 1, item)) {
            list.append(*after);
            next += 2;
        } else if (const ConfigValue* behind = shared(next - 1, item)) {
            list.append(*behind);
        } else {
            list.append(ConfigValue(item));
        }
    }
    ConfigDict config = configuration(domain);
    config.insert(*key, ConfigValue(std::move(list)));
    setConfiguration(domain, config);
}

qsizetype ProjectModel::itemCount(Domain domain) const {
    const ConfigArray* list = itemList(configuration(domain), domain);
    if (!list)
        return 0;
    return std::count_if(list->begin(), list->end(), [](const ConfigValue& v) { return v.isDict(); });
}

const ConfigDict* ProjectModel::item(Domain domain, qsizetype index) const {
    const ConfigArray* list = itemList(configuration(domain), domain);
    const qsizetype at = list ? positionOf(*list, index) : -1;
    return at < 0 ? nullptr : list->at(at).asDict();
}

void ProjectModel::setItem(Domain domain, qsizetype index, const ConfigDict& item) {
    const ConfigArray* before = itemList(configuration(domain), domain);
    const qsizetype at = before ? positionOf(*before, index) : -1;
    if (at < 0)
        return;
    if (!std::all_of(before->begin(), before->end(), [](const ConfigValue& v) { return v.isDict(); })) {
        // A whole write drops the elements of other kinds.
        QList<ConfigDict> list = items(domain);
        list[index] = item;
        setItems(list, domain);
        return;
    }
    if (before->at(at).asDict()->sharesStorageWith(item))
        return;
    ConfigArray list = *before;
    list[at] = ConfigValue(item);
    ConfigDict config = configuration(domain);
    config.insert(*listKey(domain), ConfigValue(std::move(list)));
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
