#pragma once

#include "model/UserFacingError.h"

#include <QString>

// The failure of a Jamf Pro request. A server's reply is masked before it is
// stored here, so the client secret can reach neither the screen nor a log
// through an error.
class JamfProError : public UserFacingError {
public:
    enum class Kind {
        http,            // status + reply
        imageConversion, // a complete sentence
        invalidURL,
        noToken,
        noIconID,
        insecureURL, // credentials would cross the network in clear
        transport,   // the transport's own text (no connection, time-out, TLS)
        json,        // the JSON reader's own text
    };

    static JamfProError http(int status, const QString& body);
    static JamfProError imageConversion(const QString& sentence);
    static JamfProError invalidURL();
    static JamfProError noToken();
    static JamfProError noIconID();
    static JamfProError insecureURL();
    static JamfProError transport(const QString& platformText);
    static JamfProError json(const QString& parserText);
    // Status 0: the reply was not an HTTP response.
    static JamfProError noHTTPResponse();

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // The reply as stored (already masked), or the payload text of the other kinds.
    const QString& body() const { return m_body; }

    // The first `count` characters of `text` as the user sees them (grapheme clusters).
    static QString firstCharacters(const QString& text, int count);

private:
    JamfProError(Kind kind, int status, QString body);
    Kind m_kind;
    int m_status = 0;
    QString m_body;
};
