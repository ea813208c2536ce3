/*
 * Turns the decoded inventory detail into display text and keeps no state. rows() picks six
 * sections and reads most members through str(), so a missing section ends up as "n/a" cells and
 * not as an error. Dates go through textOnly() instead, because friendlyDate() takes a missing
 * value as nullopt. names() works separately, on one array of the detail.
 */
#include "ComputerDetail.h"

#include "JamfSearch.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace ComputerDetail {

namespace {

// Also serves as the marker for a missing value: rows() compares against it to drop or replace a
// part.
const QString na = QStringLiteral("n/a");

std::optional<QString> textOnly(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A whole value goes through qint64, so 3.0 reads "3". Others get up to 17 significant digits,
// enough to tell any two doubles apart: 2.5 stays "2.5".
QString number(double value) {
    // Plain decimal: whole numbers without a fraction or exponent.
    if (value == double(qint64(value)))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

} // namespace

QJsonObject section(const QJsonObject& detail, const QString& name) {
    return detail.value(name).toObject();
}

QString str(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (value.isDouble())
        return number(value.toDouble());
    // Reached for a missing member, null, an array or an object. An empty text is still a text and
    // was returned empty above.
    return na;
}

QList<QPair<QString, QString>> rows(const QJsonObject& detail) {
    const QJsonObject general = section(detail, QStringLiteral("general"));
    const QJsonObject hardware = section(detail, QStringLiteral("hardware"));
    const QJsonObject os = section(detail, QStringLiteral("operatingSystem"));
    const QJsonObject security = section(detail, QStringLiteral("security"));
    const QJsonObject user = section(detail, QStringLiteral("userAndLocation"));
    const QJsonObject disk = section(detail, QStringLiteral("diskEncryption"));

    // Kept apart so that the parentheses appear only around a real username: "Ann Lee" and "alee"
    // give "Ann Lee (alee)".
    const QString username = str(user, QStringLiteral("username"));
    QString userText = str(user, QStringLiteral("realname")) + QLatin1Char(' ');
    if (username != na)
        userText += QLatin1Char('(') + username + QLatin1Char(')');

    const QString method = str(general, QStringLiteral("enrollmentMethod"));
    // Without a method the text starts directly at the flags, which are always listed: "ADE: Yes,
    // user approved: n/a, supervised: No".
    QString enrolled = method == na ? QString() : method + QStringLiteral(", ");
    enrolled += QStringLiteral("ADE: ") +
                str(general, QStringLiteral("enrolledViaAutomatedDeviceEnrollment")) +
                QStringLiteral(", user approved: ") + str(general, QStringLiteral("userApprovedMdm")) +
                QStringLiteral(", supervised: ") + str(general, QStringLiteral("supervised"));

    // The operating system section is only a fallback. A false flag here reads "No", which differs
    // from "n/a" and is therefore kept.
    QString fileVault = str(disk, QStringLiteral("fileVault2Enabled"));
    if (fileVault == na)
        fileVault = str(os, QStringLiteral("fileVault2Status"));

    // Where a cell joins two values, each is looked up on its own, so one can read "n/a" beside a
    // known one.
    return {
        {QStringLiteral("Serial"), str(hardware, QStringLiteral("serialNumber"))},
        {QStringLiteral("Model"), str(hardware, QStringLiteral("model")) + QStringLiteral(" (") +
                                      str(hardware, QStringLiteral("modelIdentifier")) + QLatin1Char(')')},
        {QStringLiteral("macOS"), str(os, QStringLiteral("version")) + QStringLiteral(" (") +
                                      str(os, QStringLiteral("build")) + QLatin1Char(')')},
        {QStringLiteral("User"), userText},
        {QStringLiteral("Last check-in"), JamfSearch::friendlyDate(textOnly(general, "lastContact"))},
        {QStringLiteral("Last inventory"), JamfSearch::friendlyDate(textOnly(general, "reportDate"))},
        {QStringLiteral("Enrolled"), enrolled},
        {QStringLiteral("MDM profile expires"),
         JamfSearch::friendlyDate(textOnly(general, "mdmProfileExpiration"))},
        {QStringLiteral("FileVault"), fileVault},
        {QStringLiteral("Bootstrap Token"), str(security, QStringLiteral("bootstrapTokenEscrowedStatus"))},
        {QStringLiteral("SIP / Firewall"), str(security, QStringLiteral("sipStatus")) +
                                               QStringLiteral(" / ") +
                                               str(security, QStringLiteral("firewallEnabled"))},
        {QStringLiteral("Jamf binary"), str(general, QStringLiteral("jamfBinaryVersion"))},
    };
}

QStringList names(const QJsonObject& detail, const QString& arrayKey, const QString& nameKey) {
    QStringList out;
    // A missing member or one that isn't an array converts to an empty array, which gives an empty
    // list. Duplicate names are kept.
    for (const QJsonValue& entry : detail.value(arrayKey).toArray()) {
        const QJsonValue name = entry.toObject().value(nameKey);
        if (name.isString())
            out.append(name.toString());
    }
    // The comparison is case-sensitive and ignores the locale, so "Zoom" comes before "alpha".
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return out;
}

} // namespace ComputerDetail
