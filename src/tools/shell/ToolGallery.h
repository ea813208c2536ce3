#pragma once

#include "Tool.h"

#include <QHash>
#include <QList>
#include <QWidget>

class BrisvaleBanner;
class LookButton;
class QScrollArea;
class ToolStatus;
class ToolTile;

// The home page of the tools window: the brand banner with the quick-check
// button, the three quick cards once the checks have run, a section of tiles
// per group, and the footer link to the welcome screen. It reads the shared
// tool status for the checks and the badges; opening a tool and the welcome
// screen are its owner's, asked for with its signals.
class ToolGallery : public QWidget {
    Q_OBJECT
public:
    // The tools whose cards the quick checks fill, in their order.
    static const QList<Tool>& quickTools();

    ToolGallery(ToolStatus& status, const QList<Tool>& favorites, bool fullDiskAccess,
                QWidget* parent = nullptr);

    // Marks the pinned tiles.
    void setFavorites(const QList<Tool>& favorites);
    void setFullDiskAccess(bool granted);
    bool fullDiskAccess() const { return m_fullDiskAccess; }
    QString caption() const;
    QScrollArea* scrollArea() const { return m_scroll; }

signals:
    void openRequested(Tool tool);
    void welcomeRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* groupSection(ToolGroup group);
    void refreshQuick();
    void refreshBadges();
    void refreshFooter();

    ToolStatus& m_status;
    QList<Tool> m_favorites;
    bool m_fullDiskAccess;
    QScrollArea* m_scroll;
    BrisvaleBanner* m_banner;
    LookButton* m_quickButton;
    QWidget* m_quickRow;
    LookButton* m_footer;
    QHash<Tool, ToolTile*> m_tiles;
};
