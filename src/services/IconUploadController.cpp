/*
 * Runs an upload batch as one coroutine: files are sorted, listed as queued, then sent one by one,
 * each item passing through uploading to done or failed. A finished icon is recorded before its
 * item says done. The running flag spans the batch and keeps a second one from replacing the items
 * meanwhile.
 */
#include "services/IconUploadController.h"

#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "model/Uuid.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <exception>

// The library is held by reference, so it must outlive the controller.
IconUploadController::IconUploadController(IconLibraryStore& library, QObject* parent)
    : QObject(parent), m_library(library) {}

void IconUploadController::setState(qsizetype index, const ItemState& state) {
    m_items[index].state = state;
    emit itemsChanged();
}

QCoro::Task<void> IconUploadController::upload(QStringList files, std::shared_ptr<JamfProClient> client,
                                               ProjectModel* project, bool resize,
                                               bool removeWhiteBackground) {
    if (m_running)
        co_return;
    // The view may drop the controller, and the project window close, while a
    // request is out; neither must be touched after that.
    const QPointer<IconUploadController> self(this);
    const QPointer<ProjectModel> target(project);
    m_running = true;
    emit isRunningChanged();

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Only file names are compared, not folders; names that differ just in case, such as
    // a/Icon.png and b/icon.png, keep their given order.
    std::stable_sort(files.begin(), files.end(), [&](const QString& a, const QString& b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    m_items.clear();
    for (const QString& file : files)
        m_items.append(Item{Uuid::make(), file, ItemState::queued()});
    emit itemsChanged();

    const qsizetype count = m_items.size();
    // Indexes stay valid across each await because m_items is refilled only by a batch that
    // m_running lets in.
    for (qsizetype i = 0; i < count; ++i) {
        setState(i, ItemState::uploading());
        try {
            const QString file = m_items.at(i).fileURL;
            const UploadedIcon icon = co_await client->uploadIcon(file, resize, removeWhiteBackground);
            if (!self)
                co_return;
            // With a null or closed project the icon still reaches the library.
            if (target)
                insert(icon, *target, m_library);
            else
                m_library.insert(icon);
            setState(i, ItemState::done(icon));
        } catch (const std::exception& e) {
            // A failure also arrives after the await, so the controller may be gone here too.
            if (!self)
                co_return;
            setState(i, ItemState::failed(userFacingText(e)));
        }
    }

    m_running = false;
    emit isRunningChanged();
}

void IconUploadController::insert(const UploadedIcon& icon, ProjectModel& project, IconLibraryStore& store) {
    project.updateIconLibrary([&](IconLibrary& library) {
        // Removing before appending moves a repeated icon to the end: 7, 8 with 7 uploaded again
        // becomes 8, 7.
        library.removeIf([&](const UploadedIcon& known) { return IconLibraryStore::sameIcon(known, icon); });
        library.append(icon);
    });
    store.insert(icon);
}

QString IconUploadController::csv(const QList<UploadedIcon>& icons) {
    auto quoted = [](QString field) {
        // Inner quotes are doubled so they don't end the field: a"b becomes "a""b".
        field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + field + QLatin1Char('"');
    };
    QString text = QStringLiteral("Original File Name,Icon ID,Uploaded Icon Name,Icon URL\n");
    for (const UploadedIcon& icon : icons) {
        text += quoted(icon.originalFileName) + QLatin1Char(',') + quoted(icon.id) + QLatin1Char(',') +
                quoted(icon.name) + QLatin1Char(',') + quoted(icon.url) + QLatin1Char('\n');
    }
    return text;
}
