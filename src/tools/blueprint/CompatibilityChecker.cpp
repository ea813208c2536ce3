#include "tools/blueprint/CompatibilityChecker.h"

#include "model/UserFacingError.h"
#include "tools/blueprint/ClassicProfileSource.h"
#include "tools/diagnostics/ApplePayloadTypes.h"
#include "tools/profile_helpers/BlueprintBody.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

using Verdicts = CompatibilityResult::Verdict;

const QList<Verdicts>& CompatibilityResult::allVerdicts() {
    static const QList<Verdicts> list{Verdicts::ready,    Verdicts::readyNative, Verdicts::partial,
                                      Verdicts::needsFix, Verdicts::cannotMove,  Verdicts::failed};
    return list;
}

QString CompatibilityResult::rawValue(Verdict verdict) {
    switch (verdict) {
    case Verdict::ready:
        return QStringLiteral("Ready");
    case Verdict::readyNative:
        return QStringLiteral("Ready, native option");
    case Verdict::partial:
        return QStringLiteral("Partly");
    case Verdict::needsFix:
        return QStringLiteral("Needs a fix");
    case Verdict::cannotMove:
        return QStringLiteral("Can't move");
    case Verdict::failed:
        return QStringLiteral("Couldn't check");
    }
    return {};
}

std::optional<CompatibilityResult::Verdict> CompatibilityResult::verdictFrom(const QString& raw) {
    for (const Verdict v : allVerdicts())
        if (rawValue(v) == raw)
            return v;
    return std::nullopt;
}

size_t qHash(const CompatibilityResult& r, size_t seed) {
    return qHashMulti(seed, r.id, r.name, int(r.verdict), r.why, r.payloadTypes);
}

namespace CompatibilityChecker {

namespace {

const QString disabledPattern = QStringLiteral("Payload disabled: ([A-Za-z0-9._-]+)");

QString typeOf(const QVariant& payload) {
    const QVariant type = payload.toMap().value(QStringLiteral("payloadType"));
    return type.typeId() == QMetaType::QString ? type.toString() : QString();
}

QVariantMap body(const QString& name, const QString& groupID, const QVariantList& payloads) {
    return BlueprintBody::create((QStringLiteral("Tessellon check ") + name).left(200),
                                 QStringLiteral("Temporary compatibility check, deleted automatically"),
                                 {groupID}, {profileComponent(name, payloads)});
}

QCoro::Task<QString> create(std::shared_ptr<PlatformClient> client, const QVariantMap& blueprint) {
    co_return co_await client->createBlueprint(QJsonObject::fromVariantMap(blueprint));
}

QCoro::Task<> oneAtATime(std::shared_ptr<PlatformClient> client, QString name, QString groupID,
                         QVariantList payloads, std::optional<QString> explanation, JamfOutcome& outcome) {
    for (const QVariant& payload : payloads) {
        const QVariantList single{payload};
        try {
            const QString id = co_await create(client, body(name, groupID, single));
            try {
                co_await client->deleteBlueprint(id);
            } catch (const UserFacingError&) {
            }
        } catch (const PlatformClient::Failure& failure) {
            if (failure.kind() == PlatformClient::Failure::Kind::http && failure.status() == 400) {
                const QString type = typeOf(payload);
                outcome.rejectedTypes << (type.isEmpty() ? QStringLiteral("?") : type);
            }
        } catch (const UserFacingError&) {
        }
    }
    if (outcome.rejectedTypes.isEmpty())
        outcome.message = explanation.value_or(
            QStringLiteral("Jamf rejected the payloads together but accepted each one alone."));
}

struct RunState {
    QStringList ids;
    qsizetype next = 0;
};

QCoro::Task<> worker(std::shared_ptr<PlatformClient> client, std::shared_ptr<RunState> state, QString groupID,
                     ResultHandler onResult) {
    while (state->next < state->ids.size()) {
        const QString id = state->ids.at(state->next++);
        const CompatibilityResult result = co_await check(client, id, groupID);
        if (onResult)
            onResult(result);
    }
}

} // namespace

QCoro::Task<> run(std::shared_ptr<PlatformClient> client, QStringList profileIDs, QString groupID,
                  ResultHandler onResult) {
    if (profileIDs.isEmpty())
        co_return;
    // All checks share the one GUI thread the client lives on, so a callback runs
    // to its end before any other check resumes; each worker takes the next
    // identifier only after delivering its result.
    auto state = std::make_shared<RunState>();
    state->ids = profileIDs;
    std::vector<QCoro::Task<>> workers;
    const qsizetype count = std::min<qsizetype>(maxConcurrentChecks, profileIDs.size());
    for (qsizetype i = 0; i < count; ++i)
        workers.push_back(worker(client, state, groupID, onResult));
    for (QCoro::Task<>& task : workers)
        co_await task;
}

QCoro::Task<CompatibilityResult> check(std::shared_ptr<PlatformClient> client, QString profileID,
                                       QString groupID) {
    SourceProfile profile;
    std::optional<QString> readError;
    try {
        profile = co_await ClassicProfiles::profile(client, profileID);
    } catch (const UserFacingError& e) {
        readError = e.message();
    }
    if (readError)
        co_return CompatibilityResult{
            profileID, QStringLiteral("Profile ") + profileID, Verdicts::failed, {*readError}, {}};

    QStringList payloadTypes;
    for (const ConfigDict& payload : profile.payloads)
        if (const ConfigValue* type = payload.find(QStringLiteral("PayloadType")); type && type->isString())
            payloadTypes << type->string();

    const ProfileConverter::Result conversion = ProfileConverter::convert(profile, false, QString());
    QVariantList toTest;
    if (!conversion.components.isEmpty()) {
        const QVariant configuration =
            conversion.components.first().toMap().value(QStringLiteral("configuration"));
        if (configuration.typeId() == QMetaType::QVariantMap) {
            const QVariant content = configuration.toMap().value(QStringLiteral("payloadContent"));
            if (content.typeId() == QMetaType::QVariantList)
                toTest = content.toList();
        }
    }

    JamfOutcome outcome;
    std::optional<QString> error;
    for (int attempt = 0; !toTest.isEmpty(); ++attempt) {
        const QVariantMap blueprint = body(profile.name, groupID, toTest);
        std::optional<PlatformClient::Failure> refusal;
        try {
            const QString id = co_await create(client, blueprint);
            try {
                co_await client->deleteBlueprint(id);
            } catch (const UserFacingError&) {
                error = QStringLiteral("Jamf accepted it, but the temporary blueprint ") + id +
                        QStringLiteral(" couldn't be deleted. Delete it in Jamf.");
            }
            break;
        } catch (const PlatformClient::Failure& failure) {
            if (failure.kind() == PlatformClient::Failure::Kind::http && failure.status() == 400)
                refusal = failure;
            else
                error = failure.message();
        } catch (const UserFacingError& e) {
            error = e.message();
        }
        if (!refusal)
            break;

        const QStringList disabled = ClassicProfileXML::all(disabledPattern, refusal->body());
        if (!disabled.isEmpty()) {
            outcome.disabledTypes << disabled;
            const QVariantList sent = toTest;
            const QSet<QString> gone(disabled.cbegin(), disabled.cend());
            toTest.erase(std::remove_if(toTest.begin(), toTest.end(),
                                        [&](const QVariant& p) { return gone.contains(typeOf(p)); }),
                         toTest.end());
            const bool removedAny = toTest.size() < sent.size();
            if (!toTest.isEmpty() && removedAny && attempt < 2)
                continue;
            // Payloads are left that Jamf never accepted: sending the same body again
            // would change nothing, so the last refusal is what the user must fix.
            if (!toTest.isEmpty())
                outcome.message =
                    JamfErrorExplainer::explain(refusal->body(), {profileComponent(profile.name, sent)})
                        .value_or(QStringLiteral("Jamf rejected the profile."));
            break;
        }
        const std::optional<QString> explanation =
            JamfErrorExplainer::explain(refusal->body(), {profileComponent(profile.name, toTest)});
        if (explanation && (explanation->contains(QLatin1String("payload (")) ||
                            explanation->contains(QLatin1String("payload was")))) {
            outcome.message = explanation;
        } else if (toTest.size() >= 2) {
            co_await oneAtATime(client, profile.name, groupID, toTest, explanation, outcome);
        } else if (toTest.size() == 1 &&
                   toTest.first().toMap().value(QStringLiteral("payloadType")).typeId() ==
                       QMetaType::QString) {
            outcome.rejectedTypes << typeOf(toTest.first());
        } else {
            outcome.message = explanation.value_or(QStringLiteral("Jamf rejected the profile."));
        }
        break;
    }

    const Verdict decided = verdict(conversion, outcome, error);
    co_return CompatibilityResult{profileID, profile.name, decided.verdict, decided.why, payloadTypes};
}

Verdict verdict(const ProfileConverter::Result& conversion, const JamfOutcome& jamf,
                const std::optional<QString>& otherError) {
    using Kind = ProfileConverter::Note::Kind;
    if (otherError)
        return {Verdicts::failed, {*otherError}};

    QStringList skipped, warnings, includedTypes;
    bool anySkipped = false, anyWarning = false;
    for (const ProfileConverter::Note& note : conversion.notes) {
        switch (note.kind) {
        case Kind::skipped:
            anySkipped = true;
            skipped << note.payloadType + QStringLiteral(": ") + note.text;
            break;
        case Kind::warning:
            anyWarning = true;
            warnings << note.payloadType + QStringLiteral(": ") + note.text;
            break;
        case Kind::included:
            includedTypes << note.payloadType;
            break;
        case Kind::upgrade:
            break;
        }
    }
    skipped = unique(skipped);
    QStringList disabled;
    for (const QString& type : unique(jamf.disabledTypes))
        disabled << type + QStringLiteral(": ") + ProfileConverter::refusedText(type);
    QStringList rejected;
    for (const QString& type : unique(jamf.rejectedTypes))
        rejected << type + (ApplePayloadTypes::all().contains(type)
                                ? QStringLiteral(
                                      ": Jamf rejected this payload's settings. Open it in Jamf Pro and "
                                      "check its required fields.")
                                : QStringLiteral(
                                      ": custom settings (a preference domain, not an Apple payload). "
                                      "Jamf's blueprint profile component doesn't take it; keep it in Jamf "
                                      "Pro or rebuild it another way."));
    QStringList distinctIncluded = unique(includedTypes);
    std::sort(distinctIncluded.begin(), distinctIncluded.end());
    QStringList native;
    for (const QString& type : distinctIncluded) {
        const auto row = ProfileConverter::nativeAlternatives().constFind(type);
        if (row != ProfileConverter::nativeAlternatives().cend())
            native << type + QStringLiteral(": consider ") + row.value() + QStringLiteral(" instead.");
    }

    const bool allIncludedDisabled =
        !includedTypes.isEmpty() &&
        std::all_of(includedTypes.cbegin(), includedTypes.cend(),
                    [&](const QString& t) { return jamf.disabledTypes.contains(t); });
    if (conversion.components.isEmpty() || allIncludedDisabled) {
        QStringList why = skipped + disabled;
        if (why.isEmpty())
            why << QStringLiteral("The profile has no payloads.");
        return {Verdicts::cannotMove, why};
    }
    if (!jamf.rejectedTypes.isEmpty() || jamf.message) {
        QStringList why = rejected;
        if (jamf.message)
            why << *jamf.message;
        return {Verdicts::needsFix, why + disabled};
    }
    if (anySkipped || anyWarning || !jamf.disabledTypes.isEmpty())
        return {Verdicts::partial, QStringList{QStringLiteral("The rest of the profile is ready.")} +
                                       skipped + disabled + warnings};
    const QString accepted = QStringLiteral("Jamf accepted every payload.");
    if (!native.isEmpty())
        return {Verdicts::readyNative, QStringList{accepted} + native};
    return {Verdicts::ready, {accepted}};
}

QVariantMap profileComponent(const QString& displayName, const QVariantList& payloads) {
    return {{QStringLiteral("identifier"), QStringLiteral("com.jamf.ddm-configuration-profile")},
            {QStringLiteral("configuration"), QVariantMap{{QStringLiteral("payloadDisplayName"), displayName},
                                                          {QStringLiteral("payloadContent"), payloads}}}};
}

QStringList unique(const QStringList& texts) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& text : texts)
        if (!seen.contains(text)) {
            seen.insert(text);
            out << text;
        }
    return out;
}

QString csv(const QList<CompatibilityResult>& results) {
    const auto esc = [](const QString& field) {
        // A carriage return breaks a row in spreadsheet readers just as a line feed does.
        if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
            !field.contains(u'\r'))
            return field;
        QString quoted = field;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    QStringList lines;
    for (const CompatibilityResult& r : results)
        lines << QStringList{esc(r.id), esc(r.name), esc(CompatibilityResult::rawValue(r.verdict)),
                             esc(r.payloadTypes.join(QLatin1Char(' '))),
                             esc(r.why.join(QStringLiteral(" | ")))}
                     .join(QLatin1Char(','));
    return QStringLiteral("Profile ID,Profile,Verdict,Payloads,Details\n") + lines.join(QLatin1Char('\n'));
}

} // namespace CompatibilityChecker

namespace JamfErrorExplainer {

namespace {

std::optional<int> indexIn(const QString& pattern, const QString& text) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString sentence(const QJsonObject& error, const QVariantList& components) {
    const QString field = error.value(QLatin1String("field")).isString()
                              ? error.value(QLatin1String("field")).toString()
                              : QString();
    QString description = QStringLiteral("invalid");
    if (error.value(QLatin1String("description")).isString())
        description = error.value(QLatin1String("description")).toString();
    else if (error.value(QLatin1String("code")).isString())
        description = error.value(QLatin1String("code")).toString();
    QString message = description;
    if (description.startsWith(QLatin1String("size must be between 1 and")))
        message = QStringLiteral("needs at least one value");
    else if (description == QLatin1String("must not be null") ||
             description == QLatin1String("must not be blank"))
        message = QStringLiteral("is required");

    const QRegularExpressionMatch disabled =
        QRegularExpression(QStringLiteral("Payload disabled: ([A-Za-z0-9._-]+)")).match(message);
    if (disabled.hasMatch()) {
        const QString t = disabled.captured(1);
        const auto name = friendlyNames().constFind(t);
        return QStringLiteral("Jamf doesn't allow ") +
               (name != friendlyNames().cend() ? QStringLiteral("the ") + name.value() +
                                                     QStringLiteral(" payload (") + t + QLatin1Char(')')
                                               : t) +
               QStringLiteral(" in blueprints. Keep it in a Jamf Pro profile.");
    }

    const std::optional<int> component = indexIn(QStringLiteral(R"(components\[(\d+)\])"), field);
    if (component && *component < components.size()) {
        const QString last = field.mid(field.lastIndexOf(u'.') + 1);
        const QVariantMap sent = components.at(*component).toMap();
        if (const std::optional<int> payload = indexIn(QStringLiteral(R"(payloadContent\[(\d+)\])"), field)) {
            const QVariant configuration = sent.value(QStringLiteral("configuration"));
            const QVariant content = configuration.typeId() == QMetaType::QVariantMap
                                         ? configuration.toMap().value(QStringLiteral("payloadContent"))
                                         : QVariant();
            const QVariantList list =
                content.typeId() == QMetaType::QVariantList ? content.toList() : QVariantList();
            const bool allDicts = std::all_of(list.cbegin(), list.cend(), [](const QVariant& v) {
                return v.typeId() == QMetaType::QVariantMap;
            });
            if (allDicts && *payload < list.size()) {
                const QVariant type = list.at(*payload).toMap().value(QStringLiteral("payloadType"));
                if (type.typeId() == QMetaType::QString) {
                    const QString t = type.toString();
                    const auto name = friendlyNames().constFind(t);
                    return QStringLiteral("The ") +
                           (name != friendlyNames().cend()
                                ? name.value() + QStringLiteral(" payload (") + t + QLatin1Char(')')
                                : t + QStringLiteral(" payload")) +
                           QStringLiteral(" was rejected: ") + last + QLatin1Char(' ') + message +
                           QStringLiteral(". Fix it in the source profile, or remove that payload.");
                }
            }
        }
        const QVariant identifier = sent.value(QStringLiteral("identifier"));
        return QStringLiteral("The ") +
               (identifier.typeId() == QMetaType::QString ? identifier.toString()
                                                          : QStringLiteral("component")) +
               QStringLiteral(" component was rejected: ") + last + QLatin1Char(' ') + message +
               QLatin1Char('.');
    }
    return field.isEmpty() ? message : field + QStringLiteral(": ") + message;
}

} // namespace

const QMap<QString, QString>& friendlyNames() {
    static const QMap<QString, QString> map{
        {QStringLiteral("com.apple.wifi.managed"), QStringLiteral("Wi-Fi")},
        {QStringLiteral("com.apple.TCC.configuration-profile-policy"),
         QStringLiteral("Privacy Preferences (PPPC)")},
        {QStringLiteral("com.apple.servicemanagement"), QStringLiteral("Managed Login Items")},
        {QStringLiteral("com.apple.notificationsettings"), QStringLiteral("Notifications")},
        {QStringLiteral("com.apple.security.firewall"), QStringLiteral("Firewall")},
        {QStringLiteral("com.apple.applicationaccess"), QStringLiteral("Restrictions")},
        {QStringLiteral("com.apple.extensiblesso"), QStringLiteral("Single Sign-On Extension")},
        {QStringLiteral("com.apple.system-extension-policy"), QStringLiteral("System Extensions")},
        {QStringLiteral("com.apple.syspolicy.kernel-extension-policy"), QStringLiteral("Kernel Extensions")},
        {QStringLiteral("com.apple.MCX.FileVault2"), QStringLiteral("FileVault")},
        {QStringLiteral("com.apple.loginwindow"), QStringLiteral("Login Window")},
        {QStringLiteral("com.apple.dock"), QStringLiteral("Dock")},
        {QStringLiteral("com.apple.webcontent-filter"), QStringLiteral("Content Filter")}};
    return map;
}

std::optional<QString> explain(const QString& body, const QVariantList& components) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue errors = doc.object().value(QLatin1String("errors"));
    if (!errors.isArray() || errors.toArray().isEmpty())
        return std::nullopt;
    QStringList sentences;
    for (const QJsonValue& error : errors.toArray()) {
        if (!error.isObject())
            return std::nullopt;
        sentences << sentence(error.toObject(), components);
    }
    return sentences.join(QLatin1Char('\n'));
}

} // namespace JamfErrorExplainer
