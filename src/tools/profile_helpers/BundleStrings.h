#pragma once

#include "model/ConfigDict.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The localised texts of an application bundle's Info.plist, as the bundle
// itself reports them: the InfoPlist.strings of the bundle's localisation that
// best fits the user's languages.
namespace BundleStrings {

using Table = QHash<QString, QString>;

// A strings file: the old-style text form ("key" = "value"; with comments, in
// UTF-16 or UTF-8) or a property list of texts. None when it is neither.
std::optional<Table> parse(const QByteArray& bytes);

// The Contents/Resources/<language>.lproj folder chosen for `languages` (the
// user's, most preferred first), else the bundle's development region, else
// English; none when the bundle has no such folder.
std::optional<QString> localizationFolder(const QString& bundlePath, const ConfigDict& info,
                                          const QStringList& languages);

// The InfoPlist.strings of that folder; empty when there is none or it cannot be read.
Table infoPlistStrings(const QString& bundlePath, const ConfigDict& info,
                       const QStringList& languages = QLocale().uiLanguages());

// A key's text as the bundle reports it: the localised text, else the Info.plist
// value when it is a text.
std::optional<QString> text(const ConfigDict& info, const Table& localized, const QString& key);

} // namespace BundleStrings
