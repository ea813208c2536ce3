#include "toolkit/FilePanels.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

class SystemFilePanels : public FilePanels {
public:
    std::optional<QStringList> open(QWidget* parent, const OpenRequest& request) override {
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
        if (!request.message.isEmpty())
            dialog.setLabelText(QFileDialog::LookIn, request.message);
        if (!request.directory.isEmpty())
            dialog.setDirectory(request.directory);
        if (!request.acceptLabel.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
#ifdef Q_OS_MACOS
        const bool bundleFolders = false; // the Mac's panel treats a bundle as one item
#else
        const bool bundleFolders = request.bundles; // elsewhere a bundle is a plain folder
#endif
        if (request.foldersOnly) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly, true);
        } else if (bundleFolders) {
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::Directory);
            // Several folders at once: Qt's own panel names its list and detail views so.
            if (request.multiple)
                for (const char* name : {"listView", "treeView"})
                    if (auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name)))
                        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        } else if (request.multiple) {
            // Qt's panel chooses either files or a single folder, not both at once: where
            // several files may be chosen, files are offered (the common case); a folder
            // alone is offered only where one entry is asked for.
            dialog.setFileMode(QFileDialog::ExistingFiles);
        } else {
            dialog.setFileMode(request.folders ? QFileDialog::Directory : QFileDialog::ExistingFile);
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFiles();
    }

    std::optional<QString> save(QWidget* parent, const SaveRequest& request) override {
        const QString folder = request.directory.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                   : request.directory;
        QFileDialog dialog(parent, request.title, QDir(folder).filePath(request.proposedName));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
            dialog.selectedFiles().first().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }
};

} // namespace

FilePanels::OpenRequest FilePanels::applications(const QString& title, bool multiple) {
    OpenRequest request;
    request.title = title;
    request.nameFilters = {QStringLiteral("Applications (*.app)")};
    request.multiple = multiple;
    request.bundles = true;
    // Where the system keeps them; a system without that folder starts at home.
    const QString applications = QStringLiteral("/Applications");
    request.directory = QDir(applications).exists() ? applications : QDir::homePath();
    return request;
}

std::optional<QString> FilePanels::openOne(QWidget* parent, const OpenRequest& request) {
    const std::optional<QStringList> paths = open(parent, request);
    if (!paths || paths->isEmpty() || paths->first().isEmpty())
        return std::nullopt;
    return paths->first();
}

FilePanels& FilePanels::system() {
    static SystemFilePanels panels;
    return panels;
}
