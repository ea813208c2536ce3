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
        // Qt's panel chooses either files or a single folder, not both at once: where
        // several files may be chosen, files are offered (the common case); a folder
        // alone is offered only where one entry is asked for.
        if (request.multiple)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else
            dialog.setFileMode(request.folders ? QFileDialog::Directory : QFileDialog::ExistingFile);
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
