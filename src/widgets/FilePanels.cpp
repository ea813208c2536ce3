#include "FilePanels.h"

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
        // Qt's panel chooses either files or one folder; with folders allowed it
        // takes any entry, and the caller sorts out what it got.
        dialog.setFileMode(request.folders
                               ? QFileDialog::Directory
                               : (request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
        if (request.folders)
            dialog.setOption(QFileDialog::ShowDirsOnly, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFiles();
    }

    std::optional<QString> save(QWidget* parent, const SaveRequest& request) override {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                              QLatin1Char('/') + request.proposedName;
        const QString path = QFileDialog::getSaveFileName(parent, request.title, start,
                                                          request.nameFilters.join(QStringLiteral(";;")));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

} // namespace

FilePanels& FilePanels::system() {
    static SystemFilePanels panels;
    return panels;
}
