#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class QNetworkAccessManager;
class SecretVault;

// Whether a Jamf Pro server hands out a token for a server address, client ID and
// client secret as typed, before they are saved. Without a typed secret the one stored
// in the vault for the connection is used. A fresh client has no cached token, so the
// test always asks the server.
namespace JamfProTokenCheck {

struct Outcome {
    // The failure's text; none when the server gave a token.
    std::optional<QString> failure;
    // The vault holds no secret for the connection (any more).
    bool secretMissing = false;
    bool connected() const { return !failure; }
};

// The vault and the session (what the check's client talks through) must outlive the task.
QCoro::Task<Outcome> run(SecretVault& vault, QNetworkAccessManager& session, QString connectionID,
                         QString serverURL, QString clientID, QString typedSecret);

} // namespace JamfProTokenCheck
