#include "JamfIconUpload.h"

#include "services/IconDropUpload.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace JamfIconUpload {

bool hasImageExtension(const QString& path) {
    return IconDropUpload::isImageFile(path);
}

QStringList imageFiles(const QStringList& paths) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList result;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            if (hasImageExtension(path))
                result.append(path);
            continue;
        }
        // Hidden entries stay out: QDir lists them only when asked to.
        const QDir folder(path);
        QStringList kept;
        for (const QString& name :
             folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (hasImageExtension(name))
                kept.append(folder.filePath(name));
        }
        std::stable_sort(kept.begin(), kept.end(), [&](const QString& a, const QString& b) {
            return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
        });
        result.append(kept);
    }
    return result;
}

QCoro::Task<std::shared_ptr<JamfProClient>> activeClient(JamfProConnections& connections) {
    co_return co_await connections.activeClient();
}

} // namespace JamfIconUpload
