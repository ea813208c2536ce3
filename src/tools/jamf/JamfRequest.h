#pragma once

#include "services/JamfProClient.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// One request of a Jamf tool whose failure becomes a line of text rather than an
// exception: either the server's reply (any status) or the failure's own words.
namespace JamfRequest {

struct Outcome {
    std::optional<JamfProClient::Reply> reply;
    QString failure; // set when there is no reply
    // The reply's body as a JSON object, or none when it is no object or there is no reply.
    std::optional<QJsonObject> object() const;
};

// `path` is built inside, so an identifier that cannot be one path segment fails
// like the request would.
QCoro::Task<Outcome> send(std::shared_ptr<JamfProClient> client, QString method,
                          std::function<QString()> path, std::optional<QJsonObject> body = std::nullopt);

// "HTTP <status> <the first 200 characters of the body>", the client secret masked.
QString refusal(const JamfProClient& client, const JamfProClient::Reply& reply);

} // namespace JamfRequest
