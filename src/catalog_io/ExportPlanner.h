#pragma once

#include "catalog_io/ExportFormat.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/PlistCodec.h"
#include "model/UserFacingError.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ProjectModel;
struct ProfileMetadata;

// Turns "these domains in these formats" into the exact files to write:
// grouped by format, domains in the fixed order, the support profile last.
namespace ExportPlanner {

struct File {
    QString name;
    QByteArray data;
    friend bool operator==(const File&, const File&) = default;
};

inline constexpr char supportProfileFileName[] = "Setup Checklist - PPPC and Login Items.mobileconfig";

// A plan whose profiles would carry text a property list cannot hold.
class Refused : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// The profile fields ("Display name", "Organization", "Identifier prefix")
// holding a character a property list cannot carry, each found text's key
// path being the field's title.
QList<PlistCodec::UnwritableText> unwritableMetadata(const ProfileMetadata& metadata);

// May store new payload UUIDs in the project. Throws Refused, naming the
// field, when a profile is asked for and a profile field cannot be written.
QList<File> files(ProjectModel& model, const QSet<Domain>& domains, const QSet<ExportFormat>& formats);
// Whether `files` would give nothing to write: no domain, no format, or only the
// support profile without Setup Checklist. Cheap, for enabling a Save button.
bool isEmpty(const QSet<Domain>& domains, const QSet<ExportFormat>& formats);
// Why the project's own readers could not read `file` back (the reader's error,
// naming the file), or none when they can. Nothing is written that fails this.
std::optional<QString> readBackProblem(const File& file);

// Characters no file system or Finder likes become "-"; ends trimmed of white
// space and then of dots; "Brisvale Ondrel" when nothing is left.
QString sanitizedFileName(const QString& text);
// base + extension within the 255 bytes a file name may take, cutting the
// base between user-perceived characters.
QString fittedFileName(const QString& base, const QString& extension);
// The name of a domain's .mobileconfig: the sanitised display name with its product
// suffix, the display name cut where the whole would pass the limit.
QString profileFileName(const ProjectModel& model, Domain domain);

bool containsLocalizedValues(const ConfigDict& dict);
QList<Domain> domainsWithLocalizedValues(const ProjectModel& model, const QSet<Domain>& domains);

} // namespace ExportPlanner
