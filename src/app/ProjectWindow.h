#pragma once

#include "look/ImportResultBanner.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class AppCommands;
class DocumentController;
class ImportResultBanner;
class PlumoraDocument;
class QVBoxLayout;
struct ImportProfileResult;

// The window of one Ondrel project: sized, titled, marked when modified, asks
// before a modified project is closed, and receives imported profiles. Its
// content (toolbar, sidebars, preview, inspector) comes from the editor,
// through the content factory it is made with.
class ProjectWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1600, 960};
    static constexpr QSize minimumContentSize{1400, 800};

    using ContentFactory = std::function<QWidget*(PlumoraDocument* document, ProjectWindow* window)>;

    // Without a content factory (tests of the window alone) the window shows a placeholder.
    ProjectWindow(PlumoraDocument* document, DocumentController* controller, AppCommands* commands = nullptr,
                  const ContentFactory& makeContent = {});

    PlumoraDocument* document() const { return m_document; }
    // What the window's content asks of the application; none in tests.
    AppCommands* commands() const { return m_commands; }

    // Replaces the configuration of every imported domain, switches the product
    // tab to the first imported product, and shows the banner when the result
    // has a failure or warnings (removes it otherwise).
    void applyImport(const ImportProfileResult& result);
    ImportResultBanner* banner() const { return m_banner; }
    void dismissBanner();
    // Where the content puts a new banner (below its toolbar); without one the
    // banner goes above the content.
    void setBannerPlacer(std::function<void(ImportResultBanner*)> placer) {
        m_placeBanner = std::move(placer);
    }

signals:
    // After an import changed the project: the editor clears its selection.
    void importApplied();
    // "Export…" chose this window (the front project window): the editor shows its sheet.
    void preflightExportRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();

    PlumoraDocument* m_document;
    DocumentController* m_controller;
    AppCommands* m_commands;
    QVBoxLayout* m_column = nullptr;
    QPointer<ImportResultBanner> m_banner;
    std::function<void(ImportResultBanner*)> m_placeBanner;
};
