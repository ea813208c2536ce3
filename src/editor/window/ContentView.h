#pragma once

#include "BrandingPackaging.h"
#include "editor/sidebars/SidebarServices.h"
#include "model/ProductTab.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class EditorState;
class ImportResultBanner;
class ProjectModel;
class QMainWindow;
class QHBoxLayout;
class QVBoxLayout;
class SetupChecklistDebugRunner;
class SetupManagerDebugRunner;
class ToolbarBar;

// The runners the toolbar's test-run menus try a configuration in, one of each product.
struct DebugRunners {
    SetupManagerDebugRunner& manager;
    SetupChecklistDebugRunner& checklist;
};

// The content of one Ondrel project window: the toolbar bar, the import
// banner while there is one, and the three columns (sidebar, live preview,
// inspector). Owns the window's EditorState and keeps it in step with the
// product tab: the sidebar of the active product (made with `services`) and the
// mock-up the selection asks for; opens the preflight and export sheet while
// the state asks (its panels the pickers', its branding package made with `packaging`).
class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 370;
    static constexpr int previewMinimumWidth = 560;
    static constexpr int inspectorWidth = 400;

    // Which mock-up the preview column shows.
    enum class Preview { setupManager, checklist, welcome };

    ContentView(ProjectModel& model, SidebarServices services, DebugRunners runners,
                BrandingPackaging packaging, QWidget* parent = nullptr);

    // The title bar's one item, the active Jamf Pro server, centred in the
    // window's top tool bar area; goes when the view goes.
    void addTitleBar(QMainWindow* window);
    // Puts an import banner below the toolbar (replacing one shown before).
    void placeBanner(ImportResultBanner* banner);

    EditorState& editor() const { return *m_editor; }
    ProjectModel& model() const { return m_model; }
    ToolbarBar* toolbar() const { return m_toolbar; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* preview() const { return m_preview; }
    QWidget* inspector() const { return m_inspector; }
    QDialog* preflightSheet() const { return m_sheet; }
    Preview previewKind() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tabChanged();
    void showSidebar();
    void showPreview();
    void showSheet();

    ProjectModel& m_model;
    SidebarServices m_services;
    DebugRunners m_runners;
    BrandingPackaging m_packaging;
    EditorState* m_editor;
    ToolbarBar* m_toolbar = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QWidget* m_sidebarHost = nullptr;
    QWidget* m_previewHost = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_inspector = nullptr;
    std::optional<Preview> m_shownPreview;
    std::optional<ProductTab> m_shownSidebar;
    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_bannerHolder;
};
