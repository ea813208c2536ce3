#pragma once

#include "EditorPanels.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class EditorState;
class ImportResultBanner;
class PlumoraDocument;
class ProjectModel;
class ProjectWindow;
class QHBoxLayout;
class QVBoxLayout;
class ToolbarBar;

// The content of one Ondrel project window: the toolbar bar, the import
// banner while there is one, and the three columns (sidebar, live preview,
// inspector). Owns the window's EditorState and keeps it in step with the
// product tab; opens the preflight and export sheet while the state asks.
class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 370;
    static constexpr int previewMinimumWidth = 560;
    static constexpr int inspectorWidth = 400;

    // `window` may be null (tests, the gallery): then no title-bar strip and
    // no import banner.
    ContentView(PlumoraDocument& document, ProjectWindow* window, QWidget* parent = nullptr);

    // The project of the window a widget sits in, for views placed deep in the
    // window that are not handed the model; none outside a project window.
    static ProjectModel* modelFor(const QWidget* widget);

    // ProjectWindow's content factory.
    static QWidget* install(PlumoraDocument* document, ProjectWindow* window);

    EditorState& editor() const { return *m_editor; }
    ProjectModel& model() const;
    ToolbarBar* toolbar() const { return m_toolbar; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* preview() const { return m_preview; }
    QWidget* inspector() const { return m_inspector; }
    QDialog* preflightSheet() const { return m_sheet; }
    EditorPanels::Preview previewKind() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tabChanged();
    void showSidebar();
    void showPreview();
    void showSheet();
    void placeBanner(ImportResultBanner* banner);

    PlumoraDocument& m_document;
    EditorState* m_editor;
    ToolbarBar* m_toolbar = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QWidget* m_sidebarHost = nullptr;
    QWidget* m_previewHost = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_inspector = nullptr;
    std::optional<EditorPanels::Preview> m_shownPreview;
    std::optional<ProductTab> m_shownSidebar;
    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_bannerHolder;
};
