#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class JamfProClient;

// A batch upload of a folder of icons to Jamf Pro: every PNG, JPEG and GIF directly
// in the folder, fitted into a 512 × 512 PNG (its white background made transparent
// when asked), six uploads at a time, then a log line per file in name order and a
// CSV of the new icons' identifiers and addresses on the Desktop.
class IconBatch : public QObject {
    Q_OBJECT
public:
    using ClientSource = std::function<QCoro::Task<std::shared_ptr<JamfProClient>>()>;
    static constexpr int inFlight = 6;

    explicit IconBatch(QObject* parent = nullptr);

    const std::optional<QString>& folder() const { return m_folder; }
    void setFolder(const QString& folder);
    bool removeWhite() const { return m_removeWhite; }
    void setRemoveWhite(bool on);
    bool running() const { return m_running; }
    const QString& log() const { return m_log; }
    double progress() const { return m_progress; }

    // Uploads the folder's icons with one client from `client` (which throws a
    // UserFacingError when there is none). Returns at once while a batch runs.
    QCoro::Task<void> run(ClientSource client);

    // The image files directly in `folder`, hidden ones included, judged by name
    // alone, in code-point order of their names.
    static QStringList imageFiles(const QString& folder);
    // "JamfIconURLs-<date>.csv", or with "-2", "-3" … before ".csv" when `taken` says
    // the name is in use, so a second batch on the same day keeps the first table.
    static QString tableName(const QDate& date, const std::function<bool(const QString&)>& taken);
    // One CSV line with every field quoted.
    static QString csvLine(const QStringList& fields);

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    std::optional<QString> m_folder;
    bool m_removeWhite = false;
    bool m_running = false;
    QString m_log;
    double m_progress = 0;
};
