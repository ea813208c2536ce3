#pragma once

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QList>
#include <QString>

class ProjectModel;

// Wraps a domain's export dictionary in an unsigned configuration profile.
// Identifiers come from the project's prefix; UUIDs are made once and kept in
// the project, so exporting again repeats them.
namespace MobileconfigExporter {

// "Setup Manager", "Setup Checklist", "Setup Checklist Welcome": profile names and file names.
QString productName(Domain domain);
// "Setup Manager", "Setup Checklist", "Welcome": the payload's own name, and the
// name messages use for a domain's settings.
QString payloadDisplayName(Domain domain);

// "{display name} - {product}", or the product alone for an empty or default name.
QString displayName(const ProjectModel& model, Domain domain);
// May add UUIDs to the project's metadata.
ConfigDict profile(ProjectModel& model, Domain domain);
// The same with the domain's export dictionary already made (PlistExporter::exportDict).
ConfigDict profile(ProjectModel& model, Domain domain, const ConfigDict& settings);

ConfigDict payload(ProjectModel& model, Domain domain, const QString& prefix);
ConfigDict payload(ProjectModel& model, Domain domain, const QString& prefix, const ConfigDict& settings);
ConfigDict envelope(ProjectModel& model, const QList<Domain>& domains, const QString& displayName,
                    const QString& identifier, const QString& uuid);
// The outer "Configuration" dictionary around payloads, organization only when set.
ConfigDict wrap(const ProjectModel& model, ConfigArray payloads, const QString& description,
                const QString& displayName, const QString& identifier, const QString& uuid);

// The UUID the project keeps under key, made and stored the first time.
QString storedUUID(ProjectModel& model, const QString& key);

} // namespace MobileconfigExporter
