#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ProjectModel;
class QThread;

// One Ondrel project: owns its ProjectModel, fills it from a project file and
// turns it into the file's bytes. Any change of the model marks the document
// modified; saving clears the mark.
class PlumoraDocument : public QObject {
    Q_OBJECT
public:
    // The file type the application registers for its projects.
    static QString contentType() { return QStringLiteral("com.brisvale.plumora.project"); }
    static QString fileExtension() { return QStringLiteral("plumora"); }

    // A new project from the blank templates.
    explicit PlumoraDocument(QObject* parent = nullptr);
    ~PlumoraDocument() override;

    // A project read from the file at `path`. Throws ProjectDocumentError with
    // the text for the user: unreadable file, not a project, or a version
    // this build does not know (refused rather than losing its fields on save).
    static std::unique_ptr<PlumoraDocument> read(const QString& path);
    // A project read from the file's bytes; `fileName` is only used in messages.
    static std::unique_ptr<PlumoraDocument> fromData(const QByteArray& bytes, const QString& fileName);

    ProjectModel& model() const { return *m_model; }
    // Hands the document and its model to that thread (a document read off the GUI thread).
    void moveToThreadWithModel(QThread* thread);
    // The bytes of the file to save; throws ProjectDocumentError.
    QByteArray fileData() const;

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    // The file's name without its extension, or the untitled name.
    QString displayName() const;
    void setUntitledName(const QString& name) { m_untitledName = name; }

    // Records that the file at filePath() now holds `bytes` (just read or
    // written), to tell later whether someone else has rewritten it.
    void noteFileOnDisk(const QByteArray& bytes);
    // Whether the file at filePath() is no longer what was read or last
    // written: its size or modification time differ, or, when both match,
    // its contents. A missing file or one never read or written is not.
    bool fileChangedOnDisk() const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

signals:
    void modifiedChanged(bool modified);
    void filePathChanged();

private:
    explicit PlumoraDocument(std::unique_ptr<ProjectModel> model);
    void watchModel();

    struct DiskState {
        qint64 size = 0;
        QDateTime modified;
        QByteArray digest;
    };

    std::unique_ptr<ProjectModel> m_model;
    QString m_filePath;
    std::optional<DiskState> m_onDisk;
    QString m_untitledName = QStringLiteral("Untitled");
    bool m_modified = false;
};
