#pragma once

#include "model/ProjectDocumentError.h"
#include "model/ProjectModel.h"

#include <QByteArray>

#include <memory>

// The Ondrel project file: pretty-printed JSON with sorted keys holding
// "version" (1), "target", "activeTab", "metadata", "iconLibrary" and
// "domains" (each domain's complete property-list text). Dates are ISO 8601
// in UTC to whole seconds.
class ProjectDocument {
public:
    using Error = ProjectDocumentError;

    static QByteArray encode(const ProjectModel::Snapshot& snapshot);
    // Throws Error for anything that is not a complete project document; the
    // version read is kept in the snapshot for the caller to judge.
    static ProjectModel::Snapshot decode(const QByteArray& bytes);

    // The file of a model; throws Error when a configuration cannot be written.
    static QByteArray save(const ProjectModel& model);
    // A fresh model filled from the file, or Error: never a half-filled model.
    static std::unique_ptr<ProjectModel> open(const QByteArray& bytes);
};
