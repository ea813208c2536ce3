#pragma once

#include "Tool.h"
#include "platform/FullDiskAccess.h"

#include "toolkit/ToolContext.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class LanguageModel;
class QHBoxLayout;
class QVBoxLayout;
class Scratchpad;
class ScratchpadView;
class ToolGallery;
class ToolkitToolbar;
class ToolPalette;
class ToolRail;
class ToolStatus;
class UserDefaults;
class WelcomeView;

// The root of the tools window: the gallery while no tool is open, else the
// rail beside the open tool's page; the command palette over them while it is
// open; the scratchpad panel at the trailing edge; the welcome sheet, once by
// itself and on request. Favourites, recents, the open panel and whether the
// welcome was seen live in the user defaults; the page of a tool lives from
// its opening until another tool is opened or the gallery comes back.
class ToolkitView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        // The services every page is given; the window keeps its favourites, recents
        // and open panel in their defaults.
        ToolServices services;
        ToolStatus& status;
        Scratchpad& scratchpad;
        LanguageModel& model;
        FullDiskAccess fullDiskAccess;
    };

    explicit ToolkitView(Inputs inputs, QWidget* parent = nullptr);
    ~ToolkitView() override;

    // The single way a tool is opened: it is shown, the palette closes, and it
    // goes first among the recents.
    void open(Tool tool);
    // Back to the gallery; the page goes, the recents stay.
    void showGallery();
    void openPalette();
    void closePalette();
    void setScratchpadOpen(bool open);
    void showWelcome();

    std::optional<Tool> current() const { return m_current; }
    QWidget* page() const { return m_page; }
    ToolGallery* gallery() const { return m_gallery; }
    ToolRail* rail() const { return m_rail; }
    ToolPalette* commandPalette() const;
    ScratchpadView* scratchpadPanel() const { return m_scratchPanel; }
    WelcomeView* welcome() const;
    ToolkitToolbar* toolbar() const { return m_toolbar; }
    bool fullDiskAccess() const { return m_fullDiskAccessGranted; }

signals:
    // System Settings at the Full Disk Access pane, from the welcome sheet.
    void openURLRequested(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<Tool> favorites() const;
    QList<Tool> railRecents() const;
    void refreshLists();
    void refreshFullDiskAccess();
    ToolContext contextFor(Tool tool);

    Inputs m_inputs;
    std::optional<Tool> m_current;
    bool m_fullDiskAccessGranted;
    ToolkitToolbar* m_toolbar;
    QHBoxLayout* m_row;
    QWidget* m_main;
    QVBoxLayout* m_mainLayout;
    ToolGallery* m_gallery;
    ToolRail* m_rail = nullptr;
    QPointer<QWidget> m_page;
    QPointer<ToolPalette> m_palette;
    ScratchpadView* m_scratchPanel = nullptr;
    QPointer<WelcomeView> m_welcome;
};
