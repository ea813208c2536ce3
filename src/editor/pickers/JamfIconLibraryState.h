#pragma once

#include "JamfIconLibrarySource.h"
#include "PickerContext.h"

#include "model/UploadedIcon.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class IconLibraryScan;
class IconUploadController;

// What the icon library sheet shows and does, apart from its widgets: the source and
// search text, the active server's icons, the scan for icons already in Jamf Pro, the
// uploads, a transparent copy of one icon, forgetting an icon and the CSV export, with
// the note a failed action leaves. Announces its own values with changed(); the
// library, the connections, the scan and the uploads announce theirs.
class JamfIconLibraryState : public QObject {
    Q_OBJECT
public:
    explicit JamfIconLibraryState(const PickerContext& context, QObject* parent = nullptr);
    ~JamfIconLibraryState() override;

    const PickerContext& context() const { return m_context; }

    JamfIconLibrarySource source() const { return m_source; }
    void setSource(JamfIconLibrarySource source);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    // Why the last action failed, or what it could not find.
    const std::optional<QString>& uploadNote() const { return m_uploadNote; }
    void setUploadNote(const std::optional<QString>& note);
    // The icon whose transparent copy is being made.
    const std::optional<QString>& busyIconID() const { return m_busyIconID; }

    IconLibraryScan& scan() const { return *m_scan; }
    IconUploadController& uploader() const { return *m_uploader; }

    // The active server's icons, in the library's order.
    QList<UploadedIcon> serverIcons() const;
    // Those whose name or original file name contains the query (trimmed of spaces
    // and tabs), ignoring case; all for an empty trimmed query.
    static QList<UploadedIcon> filtered(const QList<UploadedIcon>& icons, const QString& query);
    // "Icon upload needs a Jamf Pro connection" for a Jamf School project or without
    // an active connection; none otherwise.
    std::optional<QString> uploadDisabledReason() const;
    bool isJamfSchool() const;

    void scanJamfPro();
    // Uploads the image files among `chosen` (files, or folders of images).
    void upload(const QStringList& chosen);
    void exportCSV(const QString& path);
    void removeBackground(const UploadedIcon& icon);
    void removeFromLibrary(const UploadedIcon& icon);

signals:
    void changed();
    // The transparent copy of an icon was made: its address.
    void picked(const QString& url);

private:
    void setBusyIconID(const std::optional<QString>& id);

    PickerContext m_context;
    JamfIconLibrarySource m_source = JamfIconLibrarySource::uploaded;
    QString m_query;
    std::optional<QString> m_uploadNote;
    std::optional<QString> m_busyIconID;
    IconUploadController* m_uploader;
    IconLibraryScan* m_scan;
};
