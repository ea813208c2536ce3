#pragma once

#include "JamfIconLibrarySource.h"
#include "PickerContext.h"

#include "model/UploadedIcon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppInstallerIconGrid;
class FieldChrome;
class IconLibraryScan;
class IconTile;
class IconUploadController;
class LookButton;
class ProgressSpinner;
class QCheckBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class TileScrollArea;
class ToneLabel;

// The icon library of the image-source picker, 720 by 640 points: the icons known for
// the active Jamf Pro server as a searchable grid whose thumbnails hand their
// address on when clicked, with the scan for icons already in Jamf Pro, uploads of
// image files, a transparent copy of one icon, forgetting an icon, the CSV export,
// and Jamf's App Installers icons as a second source. The project's own uploaded
// icons join the library each time the sheet comes on screen. It never closes
// itself: the owner closes it on a pick or on closeRequested().
class JamfIconLibraryPopover : public QWidget {
    Q_OBJECT
public:
    // `showsDone`: the header offers "Done", which asks to close.
    JamfIconLibraryPopover(const PickerContext& context, JamfIconLibrarySource initialSource, bool showsDone,
                           QWidget* parent = nullptr);
    ~JamfIconLibraryPopover() override;

    static constexpr int sheetWidth = 720;
    static constexpr int sheetHeight = 640;

    JamfIconLibrarySource source() const { return m_source; }
    void setSource(JamfIconLibrarySource source);
    const QString& query() const { return m_query; }

    // The active server's icons, in the library's order.
    QList<UploadedIcon> serverIcons() const;
    // Those whose name or original file name contains the query (trimmed of spaces
    // and tabs), ignoring case; all for an empty trimmed query.
    static QList<UploadedIcon> filtered(const QList<UploadedIcon>& icons, const QString& query);
    // "Icon upload needs a Jamf Pro connection" for a Jamf School project or without
    // an active connection; none otherwise.
    std::optional<QString> uploadDisabledReason() const;

    const std::optional<QString>& uploadNote() const { return m_uploadNote; }
    const std::optional<QString>& busyIconID() const { return m_busyIconID; }
    IconLibraryScan& scan() const { return *m_scan; }
    IconUploadController& uploader() const { return *m_uploader; }

    // The actions of the sheet.
    void scanJamfPro();
    void chooseAndUpload();
    void exportCSV();
    void removeBackground(const UploadedIcon& icon);
    void removeFromLibrary(const UploadedIcon& icon);

    // The thumbnail of an icon now in the grid, by identifier; null when not shown.
    IconTile* thumbnail(const QString& id) const;
    // The context menu of a thumbnail, as it would open now.
    class QMenu* thumbnailMenu(const UploadedIcon& icon, QWidget* parent);
    // The text shown in place of the grid, when it is not shown.
    QString emptyText() const;
    AppInstallerIconGrid* appInstallerGrid() const { return m_installers; }

    QSize sizeHint() const override;

signals:
    void picked(const QString& url);
    void closeRequested();
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build(bool showsDone);
    void refreshHeader();
    void refreshSource();
    void rebuildGrid();
    void applyFilter();
    void refreshScan();
    void refreshUploads();
    void refreshFooter();
    void refreshBusy();
    void setUploadNote(const std::optional<QString>& note);

    PickerContext m_context;
    JamfIconLibrarySource m_initialSource;
    JamfIconLibrarySource m_source = JamfIconLibrarySource::uploaded;
    bool m_didSetSource = false;
    QString m_query;
    std::optional<QString> m_uploadNote;
    std::optional<QString> m_busyIconID;
    IconUploadController* m_uploader;
    IconLibraryScan* m_scan;
    QList<UploadedIcon> m_shownIcons; // what the tiles were built from

    // Header.
    QWidget* m_connected = nullptr;
    ToneLabel* m_serverName = nullptr;
    ToneLabel* m_serverHost = nullptr;
    LookButton* m_load = nullptr;
    QWidget* m_disconnected = nullptr;
    // Body.
    LookButton* m_sourceButtons[2] = {nullptr, nullptr};
    FieldChrome* m_search = nullptr;
    QStackedLayout* m_area = nullptr;
    AppInstallerIconGrid* m_installers = nullptr;
    ToneLabel* m_empty = nullptr;
    TileScrollArea* m_grid = nullptr;
    QWidget* m_scanRow = nullptr;
    ProgressSpinner* m_scanSpinner = nullptr;
    ToneLabel* m_scanText = nullptr;
    LookButton* m_stop = nullptr;
    QWidget* m_progress = nullptr;
    QVBoxLayout* m_progressRows = nullptr;
    ToneLabel* m_note = nullptr;
    // Footer.
    LookButton* m_upload = nullptr;
    LookButton* m_export = nullptr;
    ToneLabel* m_count = nullptr;
    QCheckBox* m_removeWhite = nullptr;
    ToneLabel* m_disabledReason = nullptr;
};
