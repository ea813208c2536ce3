#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

class JamfProClient;
class JamfProConnections;

// What every feature that sends icons to Jamf Pro shares: which files count as
// images, how chosen files and folders become the list of images to send, and the
// client of the active connection.
namespace JamfIconUpload {

// The path's extension, lower-cased, is "png", "jpg", "jpeg", "gif" or "heic" (the
// rule of icon drops, IconDropUpload::isImageFile); other image types are left out
// and the content is not looked at.
bool hasImageExtension(const QString& path);

// The chosen paths in order, each folder replaced in place by its direct,
// non-hidden entries with an image extension, sorted by name (locale-aware,
// ignoring case; equal names keep their listing order). Subfolders are not
// entered; a folder that cannot be listed counts as empty; a path that is no
// folder stays when its extension is an image extension, whether or not it exists.
QStringList imageFiles(const QStringList& paths);

// A new client for the active connection (normalised server, its client
// identifier, the stored secret, the shared network manager, no token yet), or
// null when none is active or its secret is missing, empty or unreadable.
QCoro::Task<std::shared_ptr<JamfProClient>> activeClient(JamfProConnections& connections);

} // namespace JamfIconUpload
