#include "ScriptRunner.h"

#include "ScriptLibrary.h"
#include "exec/Exporter.h"
#include "exec/Shell.h"
#include "model/Uuid.h"
#include "model/WholeFile.h"
#include "platform/LoginName.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QSysInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Checks a root copy's digest; the two platforms name the tool differently.
#ifdef Q_OS_MACOS
const QString sha256Command = QStringLiteral("/usr/bin/shasum -a 256");
#else
const QString sha256Command = QStringLiteral("sha256sum");
#endif

// UTF-8 text, or none when the bytes are not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

ScriptRunner::ScriptRunner(CommandRunner& runner, Sources sources, QObject* parent)
    : QObject(parent), m_runner(runner), m_sources(std::move(sources)) {
    if (!m_sources.userName)
        m_sources.userName = LoginName::current;
    if (!m_sources.computerName)
        m_sources.computerName = [] { return QSysInfo::machineHostName(); };
    if (!m_sources.tempFolder)
        m_sources.tempFolder = [] { return QDir::tempPath(); };
    if (!m_sources.libraryFolder)
        m_sources.libraryFolder = [] { return ScriptLibrary::folder(); };
    if (!m_sources.elapsedMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_sources.elapsedMs = [timer] { return timer->elapsed(); };
    }
}

QString ScriptRunner::defaultScript() {
    return QStringLiteral("#!/bin/zsh\n\necho \"Hello from $(hostname) as $(whoami)\"\n");
}

void ScriptRunner::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void ScriptRunner::setSource(const QString& source) {
    if (m_source == source)
        return;
    m_source = source;
    emit changed();
}

void ScriptRunner::setAsRoot(bool on) {
    if (m_asRoot == on)
        return;
    m_asRoot = on;
    emit changed();
}

void ScriptRunner::setPolicyParams(bool on) {
    if (m_policyParams == on)
        return;
    m_policyParams = on;
    emit changed();
}

void ScriptRunner::setParam(int index, const QString& value) {
    if (index < 0 || index >= paramCount || m_params.at(index) == value)
        return;
    m_params[index] = value;
    emit changed();
}

bool ScriptRunner::canRun() const {
    for (const QChar c : m_source)
        if (!c.isSpace())
            return true;
    return false;
}

void ScriptRunner::refreshLibrary() {
    m_library = ScriptLibrary::list(m_sources.libraryFolder());
    emit changed();
}

void ScriptRunner::load(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    std::optional<QString> text;
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        text = utf8Text(file.readAll());
    if (!text) {
        m_status = QStringLiteral("Couldn't read ") + fileName + QLatin1Char('.');
    } else {
        m_source = *text;
        m_name = fileName;
        m_status = QStringLiteral("Loaded ") + fileName + QLatin1Char('.');
    }
    emit changed();
}

void ScriptRunner::save() {
    QString cleaned = m_name;
    cleaned.replace(QLatin1Char('/'), QLatin1Char('-'));
    qsizetype start = 0;
    qsizetype end = cleaned.size();
    while (start < end && (cleaned.at(start) == QLatin1Char(' ') || cleaned.at(start) == QLatin1Char('\t')))
        ++start;
    while (end > start &&
           (cleaned.at(end - 1) == QLatin1Char(' ') || cleaned.at(end - 1) == QLatin1Char('\t')))
        --end;
    cleaned = cleaned.mid(start, end - start);
    // "." and ".." would name the library folder or its parent, not a file in it.
    if (!Exporter::isPlainFileName(cleaned)) {
        m_status = QStringLiteral("Give the script a name.");
        emit changed();
        return;
    }
    if (const std::optional<QString> problem =
            WholeFile::save(QDir(m_sources.libraryFolder()).filePath(cleaned), m_source.toUtf8())) {
        m_status = QStringLiteral("Couldn't save: ") + *problem;
        emit changed();
        return;
    }
    m_status = QStringLiteral("Saved ") + cleaned + QLatin1Char('.');
    refreshLibrary();
}

QString ScriptRunner::outputFileName(const QString& name, const QDate& date) {
    // The extension is the last dot's, in the last path part, not at its start.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    QString stem = dot > slash + 1 ? name.left(dot) : name;
    // The output is saved on the Desktop itself, never in a folder a name points to.
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    return stem + QStringLiteral("-output-") + date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

QString ScriptRunner::prepared(const QString& source) {
    QString text = source;
    text.replace(QChar(0x201C), QLatin1Char('"'));
    text.replace(QChar(0x201D), QLatin1Char('"'));
    text.replace(QChar(0x2018), QLatin1Char('\''));
    text.replace(QChar(0x2019), QLatin1Char('\''));
    if (!text.startsWith(QLatin1String("#!")))
        text.prepend(QStringLiteral("#!/bin/zsh\n"));
    return text;
}

QStringList ScriptRunner::policyArguments(const QString& computer, const QString& user,
                                          const QStringList& params) {
    QStringList args{QStringLiteral("/"), computer, user};
    args.append(params);
    while (args.size() > 3 && args.last().isEmpty())
        args.removeLast();
    return args;
}

QString ScriptRunner::changedMessage() {
    return QStringLiteral("The script file changed before it could run as root, so it was not run.");
}

QString ScriptRunner::rootCommandLine(const QString& file, qint64 size, uint owner, const QByteArray& sha256,
                                      const QStringList& args) {
    // The user can swap their own run file at any moment, for a link, a FIFO or a longer
    // file, so root opens it without following a link and without waiting on a FIFO,
    // copies it only when it is the user's regular, single-link file of the length the app
    // wrote, and then no more than that length, into a folder only root can enter; the copy
    // runs only when its digest is the one the app took.
    static const QString copy = QStringLiteral(R"ZSH(umask 077
zmodload -F zsh/stat b:zstat && zmodload -F zsh/system b:sysopen || exit 1
file="$1" size="$2" owner="$3" sum="$4"
shift 4
d="$(mktemp -d)" || exit 1
s=1
if sysopen -r -o nofollow,nonblock,cloexec -u src "$file" 2>/dev/null &&
   zstat -A st -f "$src" &&
   (( (st[3] & 8#170000) == 8#100000 && st[4] == 1 && st[5] == owner && st[8] == size )) &&
   head -c "$size" <&$src > "$d/script" &&
   [[ "$()ZSH") + sha256Command +
                                QStringLiteral(R"ZSH( < "$d/script" | cut -d ' ' -f 1)" == "$sum" ]] &&
   chmod 700 "$d/script"; then
  exec {src}<&-
  "$d/script" "$@"
  s=$?
else
  print -r -- )ZSH") + Shell::quote(changedMessage()) +
                                QStringLiteral(R"ZSH(
fi
rm -rf -- "$d"
exit $s
)ZSH");
    QStringList words{QStringLiteral("/bin/zsh -c"),
                      Shell::quote(copy),
                      QStringLiteral("zsh"),
                      Shell::quote(file),
                      Shell::quote(QString::number(size)),
                      Shell::quote(QString::number(owner)),
                      Shell::quote(QString::fromLatin1(sha256))};
    for (const QString& arg : args)
        words.append(Shell::quote(arg));
    return words.join(QLatin1Char(' ')) + QStringLiteral(" 2>&1");
}

QCoro::Task<void> ScriptRunner::run() {
    if (m_running || !canRun())
        co_return;
    m_running = true;
    emit changed();
    // The header tells of this run, whatever is changed on the page meanwhile.
    const QString name = m_name;
    const bool asRoot = m_asRoot;
    const QString user = m_sources.userName();

    const QByteArray text = prepared(m_source).toUtf8();
    // A folder of the user's own (0700), so other users of the machine cannot read the
    // script while it runs, and nothing can be planted at the file's name.
    QTemporaryDir folder(QDir(m_sources.tempFolder()).filePath(QStringLiteral("brisvale-script-XXXXXX")));
    const QString path = folder.isValid()
                             ? QDir(folder.path()).filePath(QStringLiteral("brisvale-script-") + Uuid::make())
                             : QString();
    // Whole, and the owner's alone from its first byte.
    const std::optional<QString> unwritten =
        folder.isValid()
            ? WholeFile::save(path, text,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            : std::optional<QString>(folder.errorString());
    if (unwritten) {
        m_output = QStringLiteral("Couldn't write the temporary script: ") + *unwritten;
        m_running = false;
        emit changed();
        co_return;
    }

    const QStringList args =
        m_policyParams ? policyArguments(m_sources.computerName(), user, m_params) : QStringList();
    const qint64 started = m_sources.elapsedMs();
    ShellResult result;
    if (asRoot) {
        const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
        result = co_await m_runner.runAsAdmin(rootCommandLine(path, text.size(), ::geteuid(), digest, args));
    } else {
        result = co_await m_runner.run(path, args);
    }
    const double seconds = double(m_sources.elapsedMs() - started) / 1000.0;

    const QString body = result.combined();
    m_output = QStringLiteral("== ") + name + QLatin1Char(' ') +
               (asRoot ? QStringLiteral("as root") : QStringLiteral("as ") + user) +
               QStringLiteral(", exit ") + QString::number(result.status) + QStringLiteral(", ") +
               QString::asprintf("%.1f", seconds) + QStringLiteral(" s ==\n\n") +
               (body.isEmpty() ? QStringLiteral("(no output)") : body);
    folder.remove();
    m_running = false;
    emit changed();
}

void ScriptRunner::workFailed(const QString& failure) {
    m_status = failure;
    m_running = false;
    emit changed();
}
