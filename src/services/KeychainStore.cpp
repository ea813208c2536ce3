#include "KeychainStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>

#include <QCoroSignal>

#ifdef Q_OS_LINUX
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>

#include <QCoroDBusPendingCall>
#endif

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(keychainLog, "tessellon.keychain")

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <typename Job> std::unique_ptr<Job, JobDeleter> makeJob(const QString& account) {
    std::unique_ptr<Job, JobDeleter> job(new Job(QString::fromLatin1(KeychainStore::service)));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

std::chrono::milliseconds answerTimeoutValue{5000};

// A write or deletion that failed as not answering and is still waiting for the keychain:
// what it came to once it answers.
struct LateRequest {
    QPointer<QKeychain::Job> job;
    std::optional<bool> worked;
};
// By account; only the last such request of an account is kept.
QHash<QString, std::shared_ptr<LateRequest>>& lateRequests() {
    static QHash<QString, std::shared_ptr<LateRequest>> requests;
    return requests;
}

// Runs the job; finished() is always delivered from the event loop, after start().
// A keychain that doesn't answer in time is reported as such. The job still waits for
// its answer then, and the backend still calls back into it: it is left to delete
// itself once it finishes rather than freed under that call, held meanwhile by the
// application object so that it is never lost. A change (`changes`) that answers late
// is kept for lateOutcome(), since it may still have done its work.
template <typename Job>
QCoro::Task<> run(std::unique_ptr<Job, JobDeleter>& job, const char* operation, bool changes = false) {
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, answerTimeoutValue);
    if (finished)
        co_return;
    qCWarning(keychainLog, "Keychain %s failed: no answer within %lld ms", operation,
              static_cast<long long>(answerTimeoutValue.count()));
    if (changes) {
        auto late = std::make_shared<LateRequest>();
        late->job = job.get();
        // Connected before anyone awaits the signal, so the outcome is set when they resume.
        QObject::connect(job.get(), &QKeychain::Job::finished, job.get(), [late](QKeychain::Job* done) {
            late->worked =
                done->error() == QKeychain::NoError || (qobject_cast<QKeychain::DeletePasswordJob*>(done) &&
                                                        done->error() == QKeychain::EntryNotFound);
        });
        lateRequests().insert(job->key(), late);
    }
    job->setAutoDelete(true);
    job->setParent(QCoreApplication::instance());
    job.release();
    throw KeychainError::notAnswering();
}

bool secretServiceReachable() {
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (bus.interface()->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
#else
    return true;
#endif
}

[[noreturn]] void fail(const QKeychain::Job& job, const char* operation) {
    switch (job.error()) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        // Told apart from "no secret", so a locked keyring is not taken for an empty one.
        qCWarning(keychainLog, "Keychain %s refused: the keyring is locked (%s)", operation,
                  qUtf8Printable(job.errorString()));
        throw KeychainError::locked();
    case QKeychain::NoBackendAvailable:
        qCWarning(keychainLog, "Keychain %s failed: no keyring service (%s)", operation,
                  qUtf8Printable(job.errorString()));
        throw KeychainError::unavailable(job.errorString());
    default:
        qCWarning(keychainLog, "Keychain %s failed: %s", operation, qUtf8Printable(job.errorString()));
        // Without a Secret Service on the session bus the library only says it
        // could not connect; name what is missing instead.
        if (!secretServiceReachable())
            throw KeychainError::unavailable({});
        throw KeychainError::status(int(job.error()), job.errorString());
    }
}
// QtKeychain reports "no such item" for an item that sits in a locked
// collection. The Secret Service's search tells the two apart: it lists locked
// matches separately.
QCoro::Task<bool> lockedItemExists(QString account) {
#ifdef Q_OS_LINUX
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The attributes QtKeychain gives its items.
    using Attributes = QMap<QString, QString>;
    static const bool registered = (qDBusRegisterMetaType<Attributes>(), true);
    Q_UNUSED(registered);
    const Attributes attributes{{QStringLiteral("user"), account},
                                {QStringLiteral("server"), QString::fromLatin1(KeychainStore::service)}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply =
        co_await QDBusConnection::sessionBus().asyncCall(search, int(answerTimeoutValue.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        co_return false;
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    co_return !locked.isEmpty();
#else
    Q_UNUSED(account);
    co_return false;
#endif
}
} // namespace

std::chrono::milliseconds KeychainStore::answerTimeout() {
    return answerTimeoutValue;
}

void KeychainStore::setAnswerTimeout(std::chrono::milliseconds timeout) {
    answerTimeoutValue = timeout;
}

KeychainStore& KeychainStore::shared() {
    static KeychainStore* const instance = new KeychainStore();
    return *instance;
}

QCoro::Task<std::optional<QString>> KeychainStore::get(QString account) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(account);
    co_await run(job, "read");
    if (job->error() == QKeychain::EntryNotFound) {
        if (co_await lockedItemExists(account)) {
            qCWarning(keychainLog, "Keychain read refused: the keyring is locked");
            throw KeychainError::locked();
        }
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError)
        fail(*job, "read");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(job->binaryData());
    if (decoder.hasError())
        co_return std::nullopt;
    co_return text;
}

QCoro::Task<> KeychainStore::set(QString secret, QString account) {
    if (!QStringView(secret).isValidUtf16())
        throw KeychainError::encoding();
    auto job = makeJob<QKeychain::WritePasswordJob>(account);
    job->setBinaryData(secret.toUtf8());
    co_await run(job, "write", true);
    if (job->error() != QKeychain::NoError)
        fail(*job, "write");
}

QCoro::Task<> KeychainStore::remove(QString account) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(account);
    co_await run(job, "delete", true);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job, "delete");
}

QCoro::Task<bool> KeychainStore::lateOutcome(QString account) {
    const std::shared_ptr<LateRequest> late = lateRequests().take(account);
    if (!late)
        co_return false;
    // The backend's own D-Bus time-outs end the job; the bound here only keeps a job that
    // is gone without finishing (at quit) from holding the caller for ever.
    if (!late->worked && late->job)
        co_await qCoro(late->job.data(), &QKeychain::Job::finished, std::chrono::minutes(2));
    co_return late->worked.value_or(false);
}
