#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The open and save panels, behind one seam so views can be driven in tests
// without a modal dialog. The default implementation shows the platform's panels.
class FilePanels {
public:
    virtual ~FilePanels() = default;

    struct OpenRequest {
        QString title;
        QString message;          // a line under the title, where the panel shows one
        QStringList nameFilters;  // "Images (*.png *.jpg)"; empty for any file
        bool folders = false;     // folders may be chosen too (the platform's panel may offer only files)
        bool foldersOnly = false; // only a folder may be chosen, and only folders are shown
        bool multiple = false;
        // Application bundles (folders ending in ".app") are chosen as items, as the
        // Finder shows them; other folders are opened.
        bool bundles = false;
        QString directory;   // where the panel opens; empty for the platform's choice
        QString acceptLabel; // the accept button's text; empty for the platform's
    };
    // Application bundles, from the Applications folder; one or several.
    static OpenRequest applications(const QString& title, bool multiple);
    // The chosen paths, or none when the user cancelled.
    virtual std::optional<QStringList> open(QWidget* parent, const OpenRequest& request) = 0;
    // The first path chosen, or none when the user cancelled or chose nothing.
    std::optional<QString> openOne(QWidget* parent, const OpenRequest& request);

    struct SaveRequest {
        QString title;
        QString proposedName;
        QStringList nameFilters;
        QString directory;     // where the panel opens; empty for the Desktop
        QString defaultSuffix; // added to a chosen name without one ("pkg")
    };
    // The chosen path, or none when the user cancelled.
    virtual std::optional<QString> save(QWidget* parent, const SaveRequest& request) = 0;

    // The platform's panels.
    static FilePanels& system();
};
