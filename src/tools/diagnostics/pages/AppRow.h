#pragma once

#include "tools/diagnostics/InventoryApp.h"

#include <QWidget>

class QMenu;

// One application in the App inventory list: icon, name and version, bundle ID and
// team, path, and the location, architecture and Gatekeeper badges. Its context menu
// copies a value or shows the app in the file manager.
class AppRow : public QWidget {
    Q_OBJECT
public:
    AppRow(const InventoryApp& app, const QString& home, QWidget* parent = nullptr);

    const InventoryApp& app() const { return m_app; }
    // The context menu's actions, in order; the caller owns the menu.
    QMenu* contextMenu(QWidget* parent = nullptr) const;

    // Intel only: some architecture is x86_64 (or a variant) and none is arm64.
    static bool isIntelOnly(const InventoryApp& app);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    InventoryApp m_app;
};
