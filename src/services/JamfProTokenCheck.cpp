#include "services/JamfProTokenCheck.h"

#include "model/UserFacingError.h"
#include "services/JamfProClient.h"
#include "services/SecretVault.h"

#include <exception>
#include <memory>

namespace JamfProTokenCheck {

QCoro::Task<Outcome> run(SecretVault& vault, QNetworkAccessManager& session, QString connectionID,
                         QString serverURL, QString clientID, QString typedSecret) {
    QString secret = std::move(typedSecret);
    if (secret.isEmpty()) {
        std::optional<QString> stored;
        std::optional<QString> failure;
        try {
            stored = co_await vault.get(connectionID);
        } catch (const UserFacingError& error) {
            failure = error.message();
        }
        if (failure)
            co_return Outcome{failure, false};
        if (!stored)
            co_return Outcome{QStringLiteral("No client secret saved."), true};
        secret = *stored;
    }

    const std::shared_ptr<JamfProClient> client = JamfProClient::create(serverURL, clientID, secret, session);
    Outcome outcome;
    try {
        co_await client->token();
    } catch (const std::exception& error) {
        outcome.failure = userFacingText(error);
    }
    co_return outcome;
}

} // namespace JamfProTokenCheck
