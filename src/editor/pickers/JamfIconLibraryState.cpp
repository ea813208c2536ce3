#include "JamfIconLibraryState.h"

#include "IconLibraryActions.h"
#include "IconLibraryScan.h"
#include "JamfIconUpload.h"

#include "model/MDMTarget.h"
#include "model/ProjectModel.h"
#include "model/TextTrim.h"
#include "model/UserFacingError.h"
#include "platform/Defaults.h"
#include "services/IconLibraryStore.h"
#include "services/IconUploadController.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QPointer>

JamfIconLibraryState::JamfIconLibraryState(const PickerContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_uploader(new IconUploadController(*context.library, this)),
      m_scan(new IconLibraryScan(*context.connections, *context.library, this)) {}

JamfIconLibraryState::~JamfIconLibraryState() = default;

void JamfIconLibraryState::setSource(JamfIconLibrarySource source) {
    m_source = source;
    emit changed();
}

void JamfIconLibraryState::setQuery(const QString& query) {
    m_query = query;
    emit changed();
}

void JamfIconLibraryState::setUploadNote(const std::optional<QString>& note) {
    m_uploadNote = note;
    emit changed();
}

void JamfIconLibraryState::setBusyIconID(const std::optional<QString>& id) {
    m_busyIconID = id;
    emit changed();
}

QList<UploadedIcon> JamfIconLibraryState::serverIcons() const {
    std::optional<QString> server;
    if (const auto active = m_context.connections->active())
        server = active->serverURL;
    return m_context.library->icons(server);
}

QList<UploadedIcon> JamfIconLibraryState::filtered(const QList<UploadedIcon>& icons, const QString& query) {
    const QString needle = trimmedSpacesAndTabs(query);
    if (needle.isEmpty())
        return icons;
    QList<UploadedIcon> out;
    for (const UploadedIcon& icon : icons) {
        if (icon.name.contains(needle, Qt::CaseInsensitive) ||
            icon.originalFileName.contains(needle, Qt::CaseInsensitive))
            out.append(icon);
    }
    return out;
}

bool JamfIconLibraryState::isJamfSchool() const {
    return m_context.project && m_context.project->target() == MDMTarget::jamfSchool;
}

std::optional<QString> JamfIconLibraryState::uploadDisabledReason() const {
    if (isJamfSchool() || !m_context.connections->active())
        return QStringLiteral("Icon upload needs a Jamf Pro connection");
    return std::nullopt;
}

void JamfIconLibraryState::scanJamfPro() {
    m_scan->start();
}

void JamfIconLibraryState::upload(const QStringList& chosen) {
    const QStringList files = JamfIconUpload::imageFiles(chosen);
    if (files.isEmpty()) {
        setUploadNote(QStringLiteral("No png, jpg, gif or heic files in the selection."));
        return;
    }
    [](QPointer<JamfIconLibraryState> self, QStringList files) -> QCoro::Task<> {
        JamfProConnections& connections = *self->m_context.connections;
        const std::shared_ptr<JamfProClient> client = co_await JamfIconUpload::activeClient(connections);
        if (!self)
            co_return;
        if (!client) {
            self->setUploadNote(
                QStringLiteral("The active connection has no client secret. Enter it in Settings."));
            co_return;
        }
        self->setUploadNote(std::nullopt);
        const bool removeWhite = Defaults::iconUploadRemoveWhiteBackground.value(*self->m_context.defaults);
        // The controller is the sheet's; it goes with the sheet, and the icons
        // uploaded until then stay recorded.
        co_await self->m_uploader->upload(files, client, self->m_context.project, true, removeWhite);
    }(QPointer<JamfIconLibraryState>(this), files);
}

void JamfIconLibraryState::exportCSV(const QString& path) {
    if (const auto failure = IconLibraryActions::exportCSV(path, serverIcons()))
        setUploadNote(QStringLiteral("Could not write CSV: ") + *failure);
}

void JamfIconLibraryState::removeBackground(const UploadedIcon& icon) {
    if (!m_context.connections->active()) {
        setUploadNote(QStringLiteral("Icon upload needs a Jamf Pro connection."));
        return;
    }
    setBusyIconID(icon.id);
    setUploadNote(std::nullopt);
    [](QPointer<JamfIconLibraryState> self, UploadedIcon source) -> QCoro::Task<> {
        PickerContext context = self->m_context;
        const QPointer<ProjectModel> project(context.project);
        const std::shared_ptr<JamfProClient> client =
            co_await JamfIconUpload::activeClient(*context.connections);
        std::optional<QString> failure;
        std::optional<UploadedIcon> copy;
        if (!client) {
            failure = QStringLiteral("Icon upload needs a Jamf Pro connection.");
        } else {
            try {
                copy = co_await IconLibraryActions::transparentCopy(client, source);
            } catch (const std::exception& error) {
                failure = QStringLiteral("Could not remove the background: ") + userFacingText(error);
            }
        }
        if (copy) {
            if (project)
                IconUploadController::insert(*copy, *project, *context.library);
            else
                context.library->insert(*copy);
        }
        if (!self)
            co_return;
        self->setBusyIconID(std::nullopt);
        if (failure)
            self->setUploadNote(failure);
        if (copy)
            emit self->picked(copy->url);
    }(QPointer<JamfIconLibraryState>(this), icon);
}

void JamfIconLibraryState::removeFromLibrary(const UploadedIcon& icon) {
    m_context.library->remove(icon.id, icon.server);
    if (m_context.project) {
        // Icon numbers are per server: only this server's entry goes.
        m_context.project->updateIconLibrary([&](IconLibrary& library) {
            library.removeIf(
                [&](const UploadedIcon& known) { return IconLibraryStore::sameIcon(known, icon); });
        });
    }
}
