#include "IconBatch.h"

#include "exec/Exporter.h"
#include "model/UploadedIcon.h"
#include "model/UserFacingError.h"
#include "services/IconUploadImage.h"
#include "services/JamfProClient.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

struct Result {
    QString name;
    std::optional<UploadedIcon> icon;
    QString failure;
};

// What the uploads of one batch share: the files, the next one to start, and the
// results by position.
struct Shared {
    QStringList files;
    std::shared_ptr<JamfProClient> client;
    bool removeWhite = false;
    int next = 0;
    QMap<int, Result> results;
    std::function<void()> finishedOne;
};

// The upload image of one file, made on a worker so that decoding and fitting a
// large batch leave the page responsive; a failure travels back as its message.
struct Prepared {
    QByteArray png;
    QString failure;
};

Prepared prepare(const QString& path, bool removeWhite) {
    try {
        return {IconUploadImage::fitted(path, removeWhite), QString()};
    } catch (const UserFacingError& error) {
        return {QByteArray(), error.message()};
    }
}

// One file's upload: the picture made on a worker, then sent with the batch's client.
QCoro::Task<Result> uploadOne(std::shared_ptr<JamfProClient> client, QString path, bool removeWhite) {
    const QFileInfo file(path);
    Result result{file.fileName(), std::nullopt, QString()};
    QFuture<Prepared> preparing = QtConcurrent::run(&prepare, path, removeWhite);
    const Prepared prepared = co_await preparing;
    if (!prepared.failure.isEmpty()) {
        result.failure = prepared.failure;
        co_return result;
    }
    try {
        QCoro::Task<UploadedIcon> upload =
            client->uploadIcon(prepared.png, file.completeBaseName() + QStringLiteral(".png"),
                               QStringLiteral("image/png"), file.fileName());
        result.icon = co_await std::move(upload);
    } catch (const UserFacingError& error) {
        result.failure = error.message();
    }
    co_return result;
}

// Takes the next file until none is left, one upload at a time.
QCoro::Task<void> uploader(std::shared_ptr<Shared> shared) {
    while (shared->next < shared->files.size()) {
        const int index = shared->next++;
        QCoro::Task<Result> one = uploadOne(shared->client, shared->files.at(index), shared->removeWhite);
        const Result result = co_await std::move(one);
        shared->results.insert(index, result);
        shared->finishedOne();
    }
}

} // namespace

IconBatch::IconBatch(QObject* parent) : QObject(parent) {}

void IconBatch::setFolder(const QString& folder) {
    m_folder = folder;
    emit changed();
}

void IconBatch::setRemoveWhite(bool on) {
    m_removeWhite = on;
    emit changed();
}

QStringList IconBatch::imageFiles(const QString& folder) {
    static const QStringList types{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif")};
    QList<QFileInfo> kept;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (types.contains(entry.suffix().toLower()))
            kept.append(entry);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    QStringList paths;
    for (const QFileInfo& entry : kept)
        paths.append(entry.filePath());
    return paths;
}

QString IconBatch::tableName(const QDate& date, const std::function<bool(const QString&)>& taken) {
    const QString stem = QStringLiteral("JamfIconURLs-") + date.toString(QStringLiteral("yyyy-MM-dd"));
    QString name = stem + QStringLiteral(".csv");
    for (int n = 2; taken(name) && n < 1000; ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".csv");
    return name;
}

QString IconBatch::csvLine(const QStringList& fields) {
    QStringList quoted;
    for (QString field : fields)
        quoted.append(QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                      QLatin1Char('"'));
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QCoro::Task<void> IconBatch::run(ClientSource client) {
    if (!m_folder || m_running)
        co_return;
    m_running = true;
    m_progress = 0;
    m_log.clear();
    emit changed();

    const QStringList files = imageFiles(*m_folder);
    const int n = int(files.size());
    if (n == 0) {
        m_log = QStringLiteral("No PNG, JPG or GIF files in that folder.");
        m_running = false;
        emit changed();
        co_return;
    }
    auto shared = std::make_shared<Shared>();
    try {
        QCoro::Task<std::shared_ptr<JamfProClient>> making = client();
        shared->client = co_await std::move(making);
    } catch (const UserFacingError& error) {
        m_log = QStringLiteral("No usable connection: ") + error.message();
        m_running = false;
        emit changed();
        co_return;
    }
    shared->files = files;
    shared->removeWhite = m_removeWhite; // read once: a later change is for the next batch
    shared->finishedOne = [this, shared, n] {
        m_progress = double(shared->results.size()) / n;
        emit changed();
    };

    std::vector<QCoro::Task<void>> uploads;
    for (int i = 0; i < std::min(inFlight, n); ++i)
        uploads.push_back(uploader(shared));
    for (QCoro::Task<void>& upload : uploads)
        co_await std::move(upload);
    shared->finishedOne = {};

    QString table = QStringLiteral("filename,icon_id,url\n");
    int uploaded = 0;
    QString log;
    for (int i = 0; i < n; ++i) {
        const Result& result = shared->results.value(i);
        if (!result.icon) {
            log += QStringLiteral("FAIL  ") + result.name + QStringLiteral(": ") + result.failure +
                   QLatin1Char('\n');
            continue;
        }
        table += csvLine({result.name, result.icon->id, result.icon->url});
        log += QStringLiteral("OK    ") + result.name + QStringLiteral("  id ") + result.icon->id +
               QLatin1Char('\n');
        ++uploaded;
    }
    const std::optional<QUrl> desktop = Exporter::desktop();
    const QString name = tableName(QDate::currentDate(), [&desktop](const QString& candidate) {
        if (!desktop)
            return false;
        const QFileInfo file(QDir(desktop->toLocalFile()).filePath(candidate));
        return file.exists() || file.isSymLink();
    });
    const Exporter::Saved saved = Exporter::saveToDesktop(name, table);
    log += QLatin1Char('\n') + QString::number(uploaded) + QStringLiteral(" of ") + QString::number(n) +
           QStringLiteral(" uploaded. ") +
           (saved ? QStringLiteral("URLs saved to ") + Exporter::placeName(saved.folder) + QLatin1Char('/') +
                        name
                  : saved.failureText(QStringLiteral("Couldn't write the CSV to")));
    m_log = log;
    m_running = false;
    emit changed();
}

void IconBatch::workFailed(const QString& failure) {
    m_log += (m_log.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_running = false;
    emit changed();
}
