#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Saves texts for the user on their Desktop. Callers build the dated name and reveal the
// file themselves (StandIn::reveal).
namespace Exporter {

// The folder that takes the user's saved files: the platform's Desktop folder (on Linux
// the XDG DESKTOP folder) where it exists, else the home folder; none when neither does.
std::optional<QUrl> desktop();

// Whether `folder` is the platform's Desktop folder itself.
bool isDesktop(const QString& folder);

// How messages name the folder a file was saved in: "your Desktop" for the Desktop itself,
// else the folder's path, so a file that went to the home folder is said to be there.
QString folderName(const QString& folder);

// The same for a message that goes on with the file's name or a full stop: "Desktop" for
// the Desktop itself, else the folder's path.
QString placeName(const QString& folder);

// What one save did: the file written, else the folder it was meant for (empty when none
// was found) and the system's reason. Messages take the folder from here, so what they say
// is where the file went or would have gone.
struct Saved {
    std::optional<QUrl> file;
    QString folder;
    QString reason;

    explicit operator bool() const { return file.has_value(); }
    // "Saved <name>", with " in <folder>" when the folder is not the Desktop.
    QString savedText() const;
    // `lead`, the folder ("Desktop" for the Desktop, or when none was found, else its path),
    // ": " and the reason: "Couldn't write to /home/alex: Permission denied".
    QString failureText(const QString& lead) const;
};

// Writes `text` as UTF-8, atomically, to `name` in desktop(), replacing a file of that
// name. `name` is one file name: one containing "/" or NUL, or that is "." or "..", is
// refused.
Saved saveToDesktop(const QString& name, const QString& text);

// Whether `name` can only ever name a file directly inside a folder.
bool isPlainFileName(const QString& name);

} // namespace Exporter
