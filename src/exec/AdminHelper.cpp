#include "exec/AdminHelper.h"

#include "exec/HelperConnection.h"
#include "model/Uuid.h"
#include "platform/ServiceRegistrar.h"
#include "platform/SystemdServiceRegistrar.h"

#include <QCoreApplication>

namespace {

struct SharedSetup {
    std::unique_ptr<ServiceRegistrar> registrar;
    QString socketPath = QString::fromLatin1(HelperProtocol::installedSocketPath);
};

SharedSetup& sharedSetup() {
    static SharedSetup setup;
    return setup;
}

QString trimOneLineFeed(QString text) {
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString fromWire(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

const QString didNotAnswer = QStringLiteral("The admin helper didn't answer: ");

} // namespace

QString AdminHelper::rawValue(State state) {
    switch (state) {
    case State::notRegistered:
        return QStringLiteral("notRegistered");
    case State::requiresApproval:
        return QStringLiteral("requiresApproval");
    case State::enabled:
        return QStringLiteral("enabled");
    case State::notFound:
        return QStringLiteral("notFound");
    }
    return QStringLiteral("notRegistered");
}

std::optional<AdminHelper::State> AdminHelper::stateFromRawValue(const QString& raw) {
    for (State s : {State::notRegistered, State::requiresApproval, State::enabled, State::notFound})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

void AdminHelper::configureShared(std::unique_ptr<ServiceRegistrar> registrar, QString socketPath) {
    sharedSetup().registrar = std::move(registrar);
    sharedSetup().socketPath = std::move(socketPath);
}

AdminHelper& AdminHelper::shared() {
    static AdminHelper* instance = [] {
        SharedSetup& setup = sharedSetup();
        std::unique_ptr<ServiceRegistrar> registrar =
            setup.registrar ? std::move(setup.registrar) : std::make_unique<SystemdServiceRegistrar>();
        return new AdminHelper(std::move(registrar), setup.socketPath);
    }();
    return *instance;
}

AdminHelper::AdminHelper(std::unique_ptr<ServiceRegistrar> registrar, QString socketPath, QObject* parent)
    : QObject(parent), m_registrar(std::move(registrar)), m_socketPath(std::move(socketPath)) {
    m_poll.setInterval(std::chrono::seconds(1));
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        refresh();
        if (m_state == State::enabled)
            finish(true);
    });
    connect(m_registrar.get(), &ServiceRegistrar::registrationFailed, this,
            [this](const QString& message) { setLastError(message); });
}

AdminHelper::~AdminHelper() = default;

void AdminHelper::setApprovalNeeded(bool needed) {
    if (m_approvalNeeded == needed)
        return;
    m_approvalNeeded = needed;
    emit approvalNeededChanged(needed);
}

void AdminHelper::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void AdminHelper::setLastError(const std::optional<QString>& error) {
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged(error);
}

void AdminHelper::refresh() {
    switch (m_registrar->status()) {
    case ServiceRegistrar::Status::notRegistered:
        setState(State::notRegistered);
        break;
    case ServiceRegistrar::Status::requiresApproval:
        setState(State::requiresApproval);
        break;
    case ServiceRegistrar::Status::enabled:
        setState(State::enabled);
        break;
    case ServiceRegistrar::Status::notFound:
        setState(State::notFound);
        break;
    }
}

void AdminHelper::registerHelper() {
    setLastError(std::nullopt);
    if (const std::optional<QString> failure = m_registrar->registerService())
        setLastError(failure);
    refresh();
}

QCoro::Task<bool> AdminHelper::ready() {
    refresh();
    if (m_state == State::enabled)
        co_return true;
    if (m_state == State::notRegistered || m_state == State::notFound)
        registerHelper();
    if (m_state == State::enabled)
        co_return true;
    setApprovalNeeded(true);
    startPolling();
    Completion<bool> approved;
    m_waiters.push_back(approved);
    const bool result = co_await approved;
    co_return result;
}

void AdminHelper::startPolling() {
    // Every new waiter restarts the poll, so its first check is a full period away.
    m_poll.start();
}

void AdminHelper::finish(bool approved) {
    m_poll.stop();
    setApprovalNeeded(false);
    std::vector<Completion<bool>> waiters;
    waiters.swap(m_waiters);
    for (const Completion<bool>& w : waiters)
        w.complete(approved);
}

ServiceRegistrar::ApprovalGuide AdminHelper::approvalGuide() const {
    return m_registrar->approvalGuide();
}

QString AdminHelper::statusText() const {
    using Status = ServiceRegistrar::Status;
    switch (m_state) {
    case State::requiresApproval:
        return m_registrar->statusText(Status::requiresApproval);
    case State::enabled:
        return m_registrar->statusText(Status::enabled);
    case State::notFound:
        return m_registrar->statusText(Status::notFound);
    case State::notRegistered:
        break;
    }
    return m_registrar->statusText(Status::notRegistered);
}

void AdminHelper::openApproval() {
    m_registrar->openApproval();
}

std::shared_ptr<HelperConnection> AdminHelper::currentConnection() {
    if (m_connection && !m_connection->isClosed())
        return m_connection;
    auto connection = std::make_shared<HelperConnection>(
        m_socketPath, [this](const QString& runId, const QString& chunk) { deliver(runId, chunk); });
    // Forgotten from the event loop, never from inside the connection's own signal, and only
    // if it is still the current one: the next use then opens a new connection (systemd
    // starts the helper again on demand).
    std::weak_ptr<HelperConnection> weak = connection;
    connect(connection.get(), &HelperConnection::closed, this, [this, weak] {
        QTimer::singleShot(0, this, [this, weak] {
            if (m_connection && m_connection == weak.lock())
                m_connection.reset();
        });
    });
    connection->open();
    m_connection = connection;
    return connection;
}

void AdminHelper::deliver(const QString& runId, const QString& chunk) {
    const auto found = m_handlers.constFind(runId);
    if (found != m_handlers.constEnd() && *found)
        (*found)(chunk);
}

QCoro::Task<ShellResult> AdminHelper::exchange(const QString& commandText,
                                               const std::shared_ptr<HelperConnection>& connectionRef,
                                               const Shell::OutputHandler& onOutputRef,
                                               const QString& runIdRef, StandardInput input) {
    const QString command = commandText;
    const std::shared_ptr<HelperConnection> connection = connectionRef;
    const Shell::OutputHandler onOutput = onOutputRef;
    const QString runId = runIdRef.isEmpty() ? Uuid::make() : runIdRef;
    if (onOutput)
        m_handlers.insert(runId, onOutput);

    Completion<ShellResult> done;
    if (!connection) {
        done.complete({QString(), QStringLiteral("The admin helper isn't available."), -1});
    } else if (input.bytes().size() > HelperProtocol::maxStandardInput) {
        done.complete({QString(),
                       QStringLiteral("Nothing was sent: the standard input is larger than the %1 bytes the "
                                      "admin helper passes on.")
                           .arg(HelperProtocol::maxStandardInput),
                       -1});
    } else {
        const QByteArray commandBytes = command.toUtf8();
        std::vector<std::string> args;
        args.reserve(3);
        args.emplace_back(commandBytes.constData(), std::size_t(commandBytes.size()));
        args.emplace_back(runId.toStdString());
        if (input)
            args.emplace_back(input.bytes());
        // Only the request's own copy goes on; it is zeroed once it has been written.
        input = StandardInput();
        connection->request(
            HelperProtocol::runMessage, std::move(args),
            [done](const std::optional<HelperProtocol::Message>& answer, const QString& failure) {
                if (!answer) {
                    done.complete({QString(), didNotAnswer + failure, -1});
                    return;
                }
                std::int32_t status = 0;
                std::int32_t running = 0;
                // A refusal of the helper's own, not an error of the command: it never ran.
                if (answer->name == HelperProtocol::busyMessage && answer->args.size() == 1 &&
                    HelperProtocol::parseInt32(answer->args[0], running)) {
                    done.complete(
                        {QString(),
                         QStringLiteral("The admin helper is busy: %1 commands are running.").arg(running),
                         -1});
                    return;
                }
                if (answer->name != HelperProtocol::replyMessage || answer->args.size() != 3 ||
                    !HelperProtocol::parseInt32(answer->args[0], status)) {
                    const QString why = answer->name == HelperProtocol::errorMessage && !answer->args.empty()
                                            ? fromWire(answer->args[0])
                                            : QStringLiteral("its reply could not be read");
                    done.complete({QString(), didNotAnswer + why, -1});
                    return;
                }
                done.complete({trimOneLineFeed(fromWire(answer->args[1])),
                               trimOneLineFeed(fromWire(answer->args[2])), status});
            });
    }
    const ShellResult result = co_await done;
    // Chunks that come shortly after the reply still reach the caller.
    QTimer::singleShot(outputGrace, this, [this, runId] { m_handlers.remove(runId); });
    co_return result;
}

QCoro::Task<bool> AdminHelper::cancelAll() {
    QCoro::Task<bool> sent = requestCancel(HelperProtocol::cancelAllMessage, {});
    co_return co_await std::move(sent);
}

QCoro::Task<bool> AdminHelper::cancel(const QString& runIdRef) {
    const QByteArray runId = runIdRef.toUtf8();
    std::vector<std::string> args{std::string(runId.constData(), std::size_t(runId.size()))};
    QCoro::Task<bool> sent = requestCancel(HelperProtocol::cancelMessage, std::move(args));
    co_return co_await std::move(sent);
}

QCoro::Task<bool> AdminHelper::requestCancel(const char* message, std::vector<std::string> args) {
    if (m_state != State::enabled)
        co_return false;
    const std::shared_ptr<HelperConnection> connection = currentConnection();
    Completion<bool> acknowledged;
    connection->request(message, std::move(args),
                        [acknowledged](const std::optional<HelperProtocol::Message>& answer, const QString&) {
                            acknowledged.complete(answer && answer->name == HelperProtocol::replyMessage);
                        });
    const bool result = co_await acknowledged;
    co_return result;
}

void AdminHelper::setPollInterval(std::chrono::milliseconds interval) {
    m_poll.setInterval(interval);
}
