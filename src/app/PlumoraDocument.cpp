#include "PlumoraDocument.h"

#include "catalog_io/ProjectDocument.h"
#include "catalog_io/Templates.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent>

namespace {

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

PlumoraDocument::PlumoraDocument(QObject* parent)
    : QObject(parent), m_model(std::make_unique<ProjectModel>()) {
    m_model->setSetupManager(Templates::blankSetupManager());
    m_model->setSetupChecklist(Templates::blankChecklist());
    m_model->setWelcome(Templates::blankWelcome());
    watchModel();
}

PlumoraDocument::PlumoraDocument(std::unique_ptr<ProjectModel> model) : m_model(std::move(model)) {
    watchModel();
}

PlumoraDocument::~PlumoraDocument() = default;

void PlumoraDocument::watchModel() {
    const auto mark = [this] { setModified(true); };
    ProjectModel* m = m_model.get();
    connect(m, &ProjectModel::targetChanged, this, mark);
    connect(m, &ProjectModel::activeTabChanged, this, mark);
    connect(m, &ProjectModel::metadataChanged, this, mark);
    connect(m, &ProjectModel::iconLibraryChanged, this, mark);
    connect(m, &ProjectModel::setupManagerChanged, this, mark);
    connect(m, &ProjectModel::setupChecklistChanged, this, mark);
    connect(m, &ProjectModel::welcomeChanged, this, mark);
}

std::unique_ptr<PlumoraDocument> PlumoraDocument::read(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        throw ProjectDocumentError(
            QStringLiteral("The file “%1” couldn’t be opened because it isn’t in the correct format.")
                .arg(info.fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectDocumentError(
            QStringLiteral("The file “%1” couldn’t be opened: %2").arg(info.fileName(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // The digest is wanted only at the next save: made beside the decode, a large
    // project's window doesn't wait for it.
    QFuture<QByteArray> digest = QtConcurrent::run(digestOf, bytes);
    auto document = fromData(bytes, info.fileName());
    document->m_filePath = info.absoluteFilePath();
    const QFileInfo read(document->m_filePath);
    document->m_onDisk = DiskState{read.size(), read.lastModified(), digest.result()};
    return document;
}

std::unique_ptr<PlumoraDocument> PlumoraDocument::fromData(const QByteArray& bytes, const QString& fileName) {
    const ProjectModel::Snapshot snapshot = ProjectDocument::decode(bytes);
    // Format 2 holds nothing this build would lose, so it opens as 1 does (and is
    // saved as 1). A later format would lose the fields this build does not know
    // at the next save, so it is refused instead of opened.
    if (snapshot.version > 2)
        throw ProjectDocumentError(QStringLiteral("“%1” was saved by a newer version of Tessellon (project "
                                                  "format %2) and can’t be opened here.")
                                       .arg(fileName, QString::number(snapshot.version)));
    auto model = std::make_unique<ProjectModel>();
    try {
        model->apply(snapshot);
    } catch (const PlistCodec::DecodeError& e) {
        throw ProjectDocumentError(e.message());
    }
    return std::unique_ptr<PlumoraDocument>(new PlumoraDocument(std::move(model)));
}

void PlumoraDocument::moveToThreadWithModel(QThread* thread) {
    QObject::moveToThread(thread);
    m_model->moveToThread(thread);
}

QByteArray PlumoraDocument::fileData() const {
    return ProjectDocument::encode(m_model->snapshot());
}

void PlumoraDocument::noteFileOnDisk(const QByteArray& bytes) {
    const QFileInfo info(m_filePath);
    m_onDisk = DiskState{info.size(), info.lastModified(), digestOf(bytes)};
}

bool PlumoraDocument::fileChangedOnDisk() const {
    if (!m_onDisk || m_filePath.isEmpty())
        return false;
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return false;
    if (info.size() != m_onDisk->size || info.lastModified() != m_onDisk->modified)
        return true;
    // Size and time can both survive a quick rewrite; the contents can't.
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false; // the write that follows reports what is wrong
    return digestOf(file.readAll()) != m_onDisk->digest;
}

void PlumoraDocument::setFilePath(const QString& path) {
    if (path == m_filePath)
        return;
    m_filePath = path;
    m_onDisk.reset();
    emit filePathChanged();
}

QString PlumoraDocument::displayName() const {
    if (m_filePath.isEmpty())
        return m_untitledName;
    return QFileInfo(m_filePath).completeBaseName();
}

void PlumoraDocument::setModified(bool modified) {
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}
