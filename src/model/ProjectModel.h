#pragma once

#include "ConfigDict.h"
#include "Domain.h"
#include "MDMTarget.h"
#include "ProductTab.h"
#include "ProfileMetadata.h"
#include "UploadedIcon.h"

#include <QMap>
#include <QObject>

#include <functional>
#include <optional>

// The in-memory form of one open Ondrel project, shared by every view of its
// document. Observed property by property: replacing a property with an equal
// value emits nothing; a different value, or a change made in place, emits
// that property's signal and no other.
class ProjectModel : public QObject {
    Q_OBJECT

public:
    // The saved form of a project: each configuration as its complete
    // property-list text, keyed by domain identifier.
    struct Snapshot {
        qint64 version = 1;
        MDMTarget target = MDMTarget::jamfPro;
        ProductTab activeTab = ProductTab::setupManager;
        ProfileMetadata metadata;
        IconLibrary iconLibrary;
        QMap<QString, QString> domains;

        friend bool operator==(const Snapshot& a, const Snapshot& b) {
            return a.version == b.version && a.target == b.target && a.activeTab == b.activeTab &&
                   a.metadata == b.metadata && a.iconLibrary == b.iconLibrary && a.domains == b.domains;
        }
        friend bool operator!=(const Snapshot& a, const Snapshot& b) { return !(a == b); }
    };

    explicit ProjectModel(QObject* parent = nullptr);

    MDMTarget target() const { return m_target; }
    ProductTab activeTab() const { return m_activeTab; }
    const ProfileMetadata& metadata() const { return m_metadata; }
    const IconLibrary& iconLibrary() const { return m_iconLibrary; }
    const ConfigDict& setupManager() const { return m_setupManager; }
    const ConfigDict& setupChecklist() const { return m_setupChecklist; }
    const ConfigDict& welcome() const { return m_welcome; }

    void setTarget(MDMTarget target);
    void setActiveTab(ProductTab tab);
    void setMetadata(const ProfileMetadata& metadata);
    void setIconLibrary(const IconLibrary& icons);
    void setSetupManager(const ConfigDict& config);
    void setSetupChecklist(const ConfigDict& config);
    void setWelcome(const ConfigDict& config);

    // Changes made in place always notify, without comparing (an exporter
    // adding a payload UUID, the uploader replacing an icon).
    void updateMetadata(const std::function<void(ProfileMetadata&)>& change);
    void updateIconLibrary(const std::function<void(IconLibrary&)>& change);

    // A domain's configuration, read-only; writers pick the matching property
    // or use setConfiguration.
    const ConfigDict& operator[](Domain domain) const { return configuration(domain); }
    const ConfigDict& configuration(Domain domain) const;
    void setConfiguration(Domain domain, const ConfigDict& config);

    // The list key of a domain: "enrollmentActions", "steps", or none for Welcome.
    static std::optional<QString> listKey(Domain domain);
    // The dictionaries of the domain's item list, skipping elements of other kinds.
    QList<ConfigDict> items(Domain domain) const;
    // Writes the list back under the list key (in place, or appended last). An
    // item handed back unchanged from items() keeps its element's storage, so
    // what is kept per element (the inspector's texts, the preflight's
    // findings) still holds for it.
    void setItems(const QList<ConfigDict>& items, Domain domain);
    // How many items items(domain) gives, and the one at `index` as it counts
    // them (nullptr past the end), read in place: valid until the domain changes.
    qsizetype itemCount(Domain domain) const;
    const ConfigDict* item(Domain domain, qsizetype index) const;
    // What writing items(domain) back with the one at `index` replaced does,
    // without making the list again: every other element keeps its storage. An
    // index past the end changes nothing.
    void setItem(Domain domain, qsizetype index, const ConfigDict& item);

    // Throws ProjectDocumentError when a configuration holds text that a
    // property list cannot carry, naming the key, so no unreadable file is written.
    Snapshot snapshot() const;
    // Loads a snapshot; throws PlistCodec::DecodeError when a domain's text does
    // not read as a dictionary. Every domain is read before anything is
    // replaced, so a failure leaves the model as it was.
    void apply(const Snapshot& snapshot);

signals:
    void targetChanged();
    void activeTabChanged();
    void metadataChanged();
    void iconLibraryChanged();
    void setupManagerChanged();
    void setupChecklistChanged();
    void welcomeChanged();

private:
    MDMTarget m_target = MDMTarget::jamfPro;
    ProductTab m_activeTab = ProductTab::setupManager;
    ProfileMetadata m_metadata;
    IconLibrary m_iconLibrary;
    ConfigDict m_setupManager;
    ConfigDict m_setupChecklist;
    ConfigDict m_welcome;
};
