#pragma once

#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/UserFacingError.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Turns a picked file (a tool's plain property list, a configuration profile,
// signed or not, or a legacy managed-preferences profile) into one
// configuration per domain, with warnings saying what was changed or skipped.
namespace PlistImporter {

class ImportError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

struct Result {
    QMap<Domain, ConfigDict> domains;
    QStringList warnings; // in the order the situations were met
};

struct Unwrapped {
    QByteArray bytes;
    bool wasSigned = false;
};

// Entry points. Throw ImportError or PlistCodec::DecodeError.
Result importData(const QByteArray& bytes, std::optional<Domain> hint = std::nullopt);
ConfigDict parseDomainXML(const QString& text, Domain domain);
ConfigDict validated(ConfigDict dict, Domain domain, const QString& arrayWord);

// The steps they are made of.
// Takes the encapsulated content of a CMS signed-data envelope. Nothing is
// verified: the signature is dropped for editing and trusts nothing.
Unwrapped unwrapCMSIfSigned(const QByteArray& bytes);
Domain detectDomain(const ConfigDict& dict);
ConfigDict normalize(ConfigDict dict, Domain domain, QStringList& warnings);
void unwrapProfile(const ConfigDict& profile, Result& into);
void unwrapLegacy(const ConfigDict& payload, Result& into);
void addDomain(Domain domain, const ConfigDict& dict, Result& into);

} // namespace PlistImporter
