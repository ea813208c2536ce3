#pragma once

#include "JamfIconLibrarySource.h"
#include "PickerContext.h"

#include "model/UploadedIcon.h"

#include <QList>
#include <QWidget>

#include <optional>

class AppInstallerIconGrid;
class IconTile;
class QStackedLayout;
class TileScrollArea;
class ToneLabel;

// The icon library sheet's middle: the thumbnails of the server's icons that match the
// search, the App Installers grid, or a line that says why there is nothing to show.
class JamfIconLibraryGrid : public QWidget {
    Q_OBJECT
public:
    explicit JamfIconLibraryGrid(const PickerContext& context, QWidget* parent = nullptr);

    // Makes the thumbnails anew when the icons differ from those shown.
    void setIcons(const QList<UploadedIcon>& icons);
    // Shows the source's grid, with only the icons that match `query`; `scanning`
    // tells the empty library's line.
    void present(JamfIconLibrarySource source, const QString& query, bool scanning);
    // The thumbnail of the icon `id` shows it is being worked on; none: no thumbnail does.
    void setBusy(const std::optional<QString>& id);

    IconTile* thumbnail(const QString& id) const;
    QString emptyText() const;
    AppInstallerIconGrid* installers() const { return m_installers; }

signals:
    void picked(const QString& url);
    // A thumbnail's context menu, at a point on the screen.
    void menuRequested(const UploadedIcon& icon, const QPoint& at);

private:
    PickerContext m_context;
    QList<UploadedIcon> m_shownIcons; // what the tiles were built from
    QStackedLayout* m_area;
    AppInstallerIconGrid* m_installers;
    ToneLabel* m_empty;
    TileScrollArea* m_grid;
};
