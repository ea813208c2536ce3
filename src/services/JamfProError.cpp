#include "JamfProError.h"

#include <QTextBoundaryFinder>

namespace {
QString describe(JamfProError::Kind kind, int status, const QString& body) {
    switch (kind) {
    case JamfProError::Kind::http: {
        const QString trimmed = body.trimmed();
        QString text = QStringLiteral("HTTP ") + QString::number(status);
        if (trimmed.isEmpty())
            return text + QLatin1Char('.');
        return text + QStringLiteral(". ") + JamfProError::firstCharacters(trimmed, 300);
    }
    case JamfProError::Kind::invalidURL:
        return QStringLiteral("Invalid Jamf Pro URL.");
    case JamfProError::Kind::noToken:
        return QStringLiteral("No access_token returned by Jamf Pro.");
    case JamfProError::Kind::noIconID:
        return QStringLiteral("Upload succeeded, but Jamf Pro did not return an icon ID.");
    case JamfProError::Kind::insecureURL:
        return QStringLiteral("Refusing to send Jamf Pro credentials over plain HTTP. "
                              "Use an https:// server address.");
    case JamfProError::Kind::imageConversion:
    case JamfProError::Kind::transport:
    case JamfProError::Kind::json:
        return body;
    }
    return body;
}
} // namespace

JamfProError::JamfProError(Kind kind, int status, QString body)
    : UserFacingError(describe(kind, status, body)), m_kind(kind), m_status(status), m_body(std::move(body)) {
}

JamfProError JamfProError::http(int status, const QString& body) {
    return {Kind::http, status, body};
}
JamfProError JamfProError::imageConversion(const QString& sentence) {
    return {Kind::imageConversion, 0, sentence};
}
JamfProError JamfProError::invalidURL() {
    return {Kind::invalidURL, 0, {}};
}
JamfProError JamfProError::noToken() {
    return {Kind::noToken, 0, {}};
}
JamfProError JamfProError::noIconID() {
    return {Kind::noIconID, 0, {}};
}
JamfProError JamfProError::insecureURL() {
    return {Kind::insecureURL, 0, {}};
}
JamfProError JamfProError::transport(const QString& platformText) {
    return {Kind::transport, 0, platformText};
}
JamfProError JamfProError::json(const QString& parserText) {
    return {Kind::json, 0, parserText};
}

JamfProError JamfProError::noHTTPResponse() {
    return http(0, QStringLiteral("No HTTP response from Jamf Pro."));
}

QString JamfProError::firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int taken = 0;
    qsizetype end = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++taken;
    }
    return text.left(end);
}
