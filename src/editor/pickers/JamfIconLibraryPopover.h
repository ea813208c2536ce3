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
class JamfIconLibraryGrid;
class JamfIconLibraryState;
class QLayout;
class IconTile;
class IconUploadController;
class LookButton;
class ProgressSpinner;
class QCheckBox;
class QLabel;
class QVBoxLayout;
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

    JamfIconLibrarySource source() const;
    void setSource(JamfIconLibrarySource source);
    const QString& query() const;

    // What the sheet shows and does; the sheet only shows it and asks for files.
    JamfIconLibraryState& state() const { return *m_state; }
    // The active server's icons, in the library's order.
    QList<UploadedIcon> serverIcons() const;
    // Those whose name or original file name contains the query (trimmed of spaces
    // and tabs), ignoring case; all for an empty trimmed query.
    static QList<UploadedIcon> filtered(const QList<UploadedIcon>& icons, const QString& query);
    // "Icon upload needs a Jamf Pro connection" for a Jamf School project or without
    // an active connection; none otherwise.
    std::optional<QString> uploadDisabledReason() const;

    const std::optional<QString>& uploadNote() const;
    const std::optional<QString>& busyIconID() const;
    IconLibraryScan& scan() const;
    IconUploadController& uploader() const;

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
    AppInstallerIconGrid* appInstallerGrid() const;

    QSize sizeHint() const override;

signals:
    void picked(const QString& url);
    void closeRequested();
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLayout* buildHeader(bool showsDone);
    QWidget* buildSourcePicker();
    QWidget* buildScanRow();
    QLayout* buildFooter();
    void refreshHeader();
    void refreshSource();
    void rebuildGrid();
    void applyFilter();
    void refreshScan();
    void refreshUploads();
    void refreshFooter();

    JamfIconLibraryState* m_state;
    IconLibraryStore* m_library;
    JamfIconLibrarySource m_initialSource;
    bool m_didSetSource = false;

    // Header.
    QWidget* m_connected = nullptr;
    ToneLabel* m_serverName = nullptr;
    ToneLabel* m_serverHost = nullptr;
    LookButton* m_load = nullptr;
    QWidget* m_disconnected = nullptr;
    // Body.
    LookButton* m_sourceButtons[2] = {nullptr, nullptr};
    FieldChrome* m_search = nullptr;
    JamfIconLibraryGrid* m_grid = nullptr;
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
