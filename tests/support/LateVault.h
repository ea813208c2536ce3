#pragma once

#include "support/InMemoryVault.h"

#include <QFuture>
#include <QHash>
#include <QPromise>

#include <QCoroFuture>

#include <memory>

// A vault that, while `answerLate` is set, takes every set and remove and fails it as not
// answering, as the keychain does past its bound, but keeps the request: the test then
// lets it land (the change is made, as a keychain answering late makes it) or fail, and
// lateOutcome() gives that answer to whoever waits for it.
class LateVault : public InMemoryVault {
public:
    bool answerLate = false;

    QCoro::Task<> set(QString secret, QString account) override {
        if (!answerLate)
            return InMemoryVault::set(std::move(secret), std::move(account));
        calls.append(QStringLiteral("set ") + account);
        hold(account, secret);
        throw KeychainError::notAnswering();
    }
    QCoro::Task<> remove(QString account) override {
        if (!answerLate)
            return InMemoryVault::remove(std::move(account));
        calls.append(QStringLiteral("remove ") + account);
        hold(account, std::nullopt);
        throw KeychainError::notAnswering();
    }
    QCoro::Task<bool> lateOutcome(QString account) override {
        const auto held = m_held.value(account);
        if (!held)
            co_return false;
        QFuture<bool> answer = held->answer.future();
        co_return co_await answer;
    }

    bool holds(const QString& account) const { return m_held.contains(account); }
    // The keychain answers the account's held request at last: `lands` makes the change.
    void answer(const QString& account, bool lands) {
        const auto held = m_held.take(account);
        if (!held)
            return;
        if (lands) {
            if (held->secret)
                items.insert(account, *held->secret);
            else
                items.remove(account);
        }
        held->answer.addResult(lands);
        held->answer.finish();
    }

private:
    struct Held {
        std::optional<QString> secret; // none: a removal
        QPromise<bool> answer;
    };
    void hold(const QString& account, std::optional<QString> secret) {
        auto held = std::make_shared<Held>();
        held->secret = std::move(secret);
        held->answer.start();
        m_held.insert(account, held);
    }
    QHash<QString, std::shared_ptr<Held>> m_held;
};
