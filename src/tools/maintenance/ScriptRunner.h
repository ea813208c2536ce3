#pragma once

#include "exec/CommandRunner.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// One Script Runner page's script: its name and text, the library it is kept in,
// how it is run (as the user or as root, with a policy's positional parameters),
// and the last run's header and output. Nothing is stored beyond the library.
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int paramCount = 8; // $4 to $11

    // What is read of the system; tests replace each part.
    struct Sources {
        std::function<QString()> userName;
        std::function<QString()> computerName;
        std::function<QString()> tempFolder;    // where run files are written
        std::function<QString()> libraryFolder; // made when read
        std::function<qint64()> elapsedMs;      // a monotonic clock
    };

    explicit ScriptRunner(CommandRunner& runner, Sources sources = {}, QObject* parent = nullptr);

    static QString defaultScript();

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& source() const { return m_source; }
    void setSource(const QString& source);
    bool asRoot() const { return m_asRoot; }
    void setAsRoot(bool on);
    bool policyParams() const { return m_policyParams; }
    void setPolicyParams(bool on);
    const QStringList& params() const { return m_params; }
    void setParam(int index, const QString& value);
    const QStringList& library() const { return m_library; }
    bool running() const { return m_running; }
    const QString& output() const { return m_output; }
    const std::optional<QString>& status() const { return m_status; }
    // Whether there is anything to run: not only white space and line breaks.
    bool canRun() const;

    QString libraryFolder() const { return m_sources.libraryFolder(); }
    void refreshLibrary();
    void load(const QString& path);
    void save();
    QCoro::Task<void> run();

    // The Desktop name of the output: the name without its last extension,
    // "-output-", the date and ".txt".
    static QString outputFileName(const QString& name, const QDate& date);
    // Straight quotes for typographic ones, and "#!/bin/zsh" in front when the text
    // does not begin with "#!".
    static QString prepared(const QString& source);
    // "/", the computer's name, the user's name and the eight fields, without the
    // empty fields at the end (the first three always stay).
    static QStringList policyArguments(const QString& computer, const QString& user,
                                       const QStringList& params);
    // The root command line: copies the run file into a private folder of root's when it
    // is a regular, single-link file of `owner` holding `size` bytes, reached without
    // following a link; runs the copy only when its SHA-256 is `sha256` (hexadecimal),
    // with the arguments quoted, error output joined to standard output; removes the copy.
    static QString rootCommandLine(const QString& file, qint64 size, uint owner, const QByteArray& sha256,
                                   const QStringList& args);
    // What a root run prints, and exits 1 with, when the copy is not the script.
    static QString changedMessage();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    CommandRunner& m_runner;
    Sources m_sources;
    QString m_name = QStringLiteral("Untitled.sh");
    QString m_source = defaultScript();
    bool m_asRoot = false;
    bool m_policyParams = false;
    QStringList m_params = QStringList(paramCount, QString());
    QStringList m_library;
    bool m_running = false;
    QString m_output;
    std::optional<QString> m_status;
};
