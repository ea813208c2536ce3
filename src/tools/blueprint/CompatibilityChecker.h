#pragma once

#include "services/PlatformClient.h"
#include "tools/blueprint/ProfileConverter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// One row of the readiness report: could this Jamf Pro profile become a
// blueprint unchanged, and why (not).
struct CompatibilityResult {
    enum class Verdict { ready, readyNative, partial, needsFix, cannotMove, failed };

    QString id;
    QString name;
    Verdict verdict = Verdict::failed;
    QStringList why;
    QStringList payloadTypes;

    static const QList<Verdict>& allVerdicts();
    static QString rawValue(Verdict verdict);
    static std::optional<Verdict> verdictFrom(const QString& raw);

    friend bool operator==(const CompatibilityResult&, const CompatibilityResult&) = default;
};
size_t qHash(const CompatibilityResult& result, size_t seed = 0);

// Checks profiles by sending each, converted, as a temporary blueprint that is
// never deployed and is deleted at once.
namespace CompatibilityChecker {

// What Jamf said about one profile.
struct JamfOutcome {
    QStringList disabledTypes; // as reported, repeats possible
    QStringList rejectedTypes; // "?" for a payload without a type
    std::optional<QString> message;
};

struct Verdict {
    CompatibilityResult::Verdict verdict;
    QStringList why;
};

using ResultHandler = std::function<void(const CompatibilityResult&)>;

// At most four checks in flight, sharing the client; each result reaches
// `onResult` as it completes, and the next check starts only after it returned.
QCoro::Task<> run(std::shared_ptr<PlatformClient> client, QStringList profileIDs, QString groupID,
                  ResultHandler onResult);
// Never fails: every failure becomes part of the result.
QCoro::Task<CompatibilityResult> check(std::shared_ptr<PlatformClient> client, QString profileID,
                                       QString groupID);
Verdict verdict(const ProfileConverter::Result& conversion, const JamfOutcome& jamf,
                const std::optional<QString>& otherError);
QVariantMap profileComponent(const QString& displayName, const QVariantList& payloads);
QStringList unique(const QStringList& texts);
QString csv(const QList<CompatibilityResult>& results);

constexpr int maxConcurrentChecks = 4;

} // namespace CompatibilityChecker

// Turns the JSON error body of a refused platform request into sentences.
namespace JamfErrorExplainer {

const QMap<QString, QString>& friendlyNames();
// None for a body that is no JSON object with a non-empty "errors" list of objects.
std::optional<QString> explain(const QString& body, const QVariantList& components);

} // namespace JamfErrorExplainer
