#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class IconDropStatus;
class IconLibraryStore;
class JamfProConnections;
class ProjectModel;

// The upload of one image dropped on the editor (on a sidebar item, on the icon
// picker's drop zone): sends it to the active Jamf Pro server as an icon, records
// it in the project and the icon library, and reports progress and failure in a
// status line. Never throws; main thread only.
namespace IconDropUpload {

// The uploaded icon's address, or none on any failure (then `status`, when given,
// says why). With `resize` the image goes as a 512 by 512 PNG named after the file;
// without it the file's bytes go unchanged under its own name, except HEIC, which is
// converted to PNG first (Jamf Pro serves it as PNG). A project or status that is
// gone when the answer comes is left alone; the icon still reaches the library.
QCoro::Task<std::optional<QString>> upload(QString filePath, ProjectModel* project, IconDropStatus* status,
                                           bool resize, JamfProConnections& connections,
                                           IconLibraryStore& library);

// "Icon upload needs a Jamf Pro connection": a Jamf School project, or no active
// connection.
QString noConnectionMessage();
// "The active connection has no client secret. Enter it in Settings."
QString noSecretMessage();

// The file's bytes, upload name and content type, as upload() sends them. Throws
// the client's errors (unreadable file, failed conversion).
struct Prepared {
    QByteArray data;
    QString fileName;
    QString mime;
};
Prepared prepare(const QString& filePath, bool resize);

} // namespace IconDropUpload
