#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Reading Jamf Pro's answers about a computer's LAPS accounts and FileVault key,
// and wording its refusals. Pure functions; no request is made here.
namespace JamfSecrets {

// One local administrator account whose password Jamf Pro's LAPS manages.
struct LapsAccount {
    QString username; // never empty
    QString guid;     // may be empty
    QString source;   // the account's user source as Jamf Pro reports it, may be empty

    // What keys the account's row: the guid, or the user name without one.
    QString id() const { return guid.isEmpty() ? username : guid; }
    friend bool operator==(const LapsAccount&, const LapsAccount&) = default;
};

// The FileVault personal recovery key Jamf Pro holds for a Mac.
struct FileVaultKey {
    QString key; // never empty
    QString state;
    QString validity;
    friend bool operator==(const FileVaultKey&, const FileVaultKey&) = default;
};

// The accounts of "results", in order; objects without a non-empty "username" are left out.
QList<LapsAccount> accounts(const QJsonObject& answer);
// The key, or none when "personalRecoveryKey" is missing or empty.
std::optional<FileVaultKey> fileVault(const QJsonObject& answer);
// Whether a refused password request means that no LAPS password is stored yet:
// 404, or 400 whose "errors" hold an element with the code "NOT_FOUND".
bool noPasswordStored(int status, const QByteArray& body);
// Whether an error answer is Jamf Pro's own word on the record asked for (an
// object whose "errors" name what was not found), rather than a router's "page
// not found" for a path this server does not have.
bool describesRecord(const QByteArray& body);
// The text for a status the card has no better words for.
QString explain(int status, const QString& privilege);
// The badge text of an account's user source.
QString sourceLabel(const QString& source);

} // namespace JamfSecrets
