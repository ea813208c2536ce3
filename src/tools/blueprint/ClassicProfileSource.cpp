#include "tools/blueprint/ClassicProfileSource.h"

#include "model/PlistCodec.h"
#include "services/JamfProClient.h"

#include <QCollator>
#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString plural(int count, const QString& word) {
    return QString::number(count) + QLatin1Char(' ') + word + (count == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> firstCapture(const QString& pattern, const QString& text) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch() || m.capturedStart(1) < 0)
        return std::nullopt;
    return m.captured(1);
}

// Cuts the first occurrence of the section, tags included, out of the text.
QString cutSection(const QString& name, QString text) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?s)<") + name +
                                                         QStringLiteral(">(.*?)</") + name + QLatin1Char('>'))
                                          .match(text);
    if (m.hasMatch())
        text.remove(m.capturedStart(0), m.capturedLength(0));
    return text;
}

int countMatches(const QString& pattern, const QString& text) {
    int n = 0;
    for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

QString profilePath(const QString& id) {
    try {
        return QStringLiteral("/osxconfigurationprofiles/id/") + JamfProClient::pathSegment(id);
    } catch (const JamfProError&) {
        throw PlatformClient::Failure::invalid(QStringLiteral("The profile identifier “") + id +
                                               QStringLiteral("” is not valid."));
    }
}

} // namespace

QString SourceScope::summary() const {
    QStringList parts;
    if (allComputers)
        parts << QStringLiteral("all computers");
    if (!groups.isEmpty())
        parts << plural(int(groups.size()), QStringLiteral("group"));
    if (computers > 0)
        parts << plural(computers, QStringLiteral("computer")) + QStringLiteral(" directly");
    if (limitations > 0)
        parts << plural(limitations, QStringLiteral("limitation"));
    if (exclusions > 0)
        parts << plural(exclusions, QStringLiteral("exclusion"));
    return parts.isEmpty() ? QStringLiteral("Not scoped") : parts.join(QStringLiteral(", "));
}

size_t qHash(const SourceScope& s, size_t seed) {
    return qHashMulti(seed, s.allComputers, s.groups, s.computers, s.limitations, s.exclusions);
}

size_t qHash(const SourceProfile& p, size_t seed) {
    return qHashMulti(seed, p.id, p.name);
}

QList<ConfigDict> payloadContent(const ConfigDict& root) {
    const ConfigValue* content = root.find(QStringLiteral("PayloadContent"));
    const ConfigArray* items = content ? content->asArray() : nullptr;
    if (!items)
        return {};
    QList<ConfigDict> dicts;
    for (const ConfigValue& item : *items) {
        const ConfigDict* dict = item.asDict();
        if (!dict)
            return {};
        dicts.append(*dict);
    }
    return dicts;
}

namespace ClassicProfileXML {

const char emptyScopeBody[] =
    "<?xml version=\"1.0\" "
    "encoding=\"UTF-8\"?><os_x_configuration_profile><scope><all_computers>false</all_computers>"
    "<all_jss_users>false</all_jss_users><computers/><computer_groups/><buildings/><departments/><jss_users/>"
    "<jss_user_groups/><limitations><users/><user_groups/><network_segments/><ibeacons/></"
    "limitations><exclusions>"
    "<computers/><computer_groups/><buildings/><departments/><users/><user_groups/><network_segments/"
    "><ibeacons/>"
    "<jss_users/><jss_user_groups/></exclusions></scope></os_x_configuration_profile>";

QString decodeEntities(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QList<Entry> list(const QString& xml) {
    QList<Entry> entries;
    const QRegularExpression re(
        QStringLiteral(R"((?s)<os_x_configuration_profile>\s*<id>(\d+)</id>\s*<name>(.*?)</name>)"));
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) < 0 || m.capturedStart(2) < 0)
            continue;
        entries.append({m.captured(1), decodeEntities(m.captured(2))});
    }
    return entries;
}

std::optional<QString> section(const QString& name, const QString& text) {
    return firstCapture(QStringLiteral("(?s)<") + name + QStringLiteral(">(.*?)</") + name + QLatin1Char('>'),
                        text);
}

QStringList all(const QString& pattern, const QString& text) {
    const QRegularExpression re(pattern);
    const bool grouped = re.captureCount() >= 1;
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int group = grouped ? 1 : 0;
        if (m.capturedStart(group) < 0)
            continue;
        out << m.captured(group);
    }
    return out;
}

SourceProfile detail(const QString& xml, const QString& id) {
    SourceProfile profile;
    profile.id = id;
    const QString general = section(QStringLiteral("general"), xml).value_or(QString());
    profile.name = decodeEntities(firstCapture(QStringLiteral("<name>(.*?)</name>"), general)
                                      .value_or(QStringLiteral("Profile ") + id));

    if (const auto payloads = firstCapture(QStringLiteral("(?s)<payloads>(.*?)</payloads>"), general)) {
        try {
            // Our own reader resolves no external entities and loads nothing.
            const ConfigValue root = PlistCodec::decode(decodeEntities(*payloads).toUtf8());
            if (const ConfigDict* dict = root.asDict())
                profile.payloads = payloadContent(*dict);
        } catch (const PlistCodec::DecodeError&) {
        }
    }

    const QString scope = section(QStringLiteral("scope"), xml).value_or(QString());
    const std::optional<QString> limitations = section(QStringLiteral("limitations"), scope);
    const std::optional<QString> exclusions = section(QStringLiteral("exclusions"), scope);
    QString core = scope;
    if (limitations)
        core = cutSection(QStringLiteral("limitations"), core);
    if (exclusions)
        core = cutSection(QStringLiteral("exclusions"), core);

    if (const auto all = firstCapture(QStringLiteral(R"(<all_computers>(\w+)</all_computers>)"), core))
        profile.scope.allComputers = all->toLower() == QLatin1String("true");
    const QString groups = section(QStringLiteral("computer_groups"), core).value_or(QString());
    for (const QString& name : ClassicProfileXML::all(
             QStringLiteral("(?s)<computer_group>.*?<name>(.*?)</name>.*?</computer_group>"), groups))
        profile.scope.groups << decodeEntities(name);
    const QString computers = section(QStringLiteral("computers"), core).value_or(QString());
    profile.scope.computers =
        int(ClassicProfileXML::all(QStringLiteral(R"((?s)<computer>.*?<id>(\d+)</id>)"), computers).size());
    profile.scope.limitations =
        countMatches(QStringLiteral(R"(<id>\d+</id>)"), limitations.value_or(QString()));
    profile.scope.exclusions =
        countMatches(QStringLiteral(R"(<id>\d+</id>)"), exclusions.value_or(QString()));
    profile.fromFile = false;
    return profile;
}

} // namespace ClassicProfileXML

namespace ClassicProfiles {

QCoro::Task<QList<ClassicProfileXML::Entry>> list(std::shared_ptr<PlatformClient> client) {
    const PlatformClient::ClassicReply reply =
        co_await client->classicXML(QByteArrayLiteral("GET"), QStringLiteral("/osxconfigurationprofiles"));
    if (reply.status != 200)
        throw PlatformClient::Failure::http(reply.status, reply.body);
    QList<ClassicProfileXML::Entry> entries = ClassicProfileXML::list(reply.body);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.second, b.second) < 0; });
    co_return entries;
}

QCoro::Task<SourceProfile> profile(std::shared_ptr<PlatformClient> client, QString id) {
    const QString path = profilePath(id);
    const PlatformClient::ClassicReply reply = co_await client->classicXML(QByteArrayLiteral("GET"), path);
    if (reply.status != 200)
        throw PlatformClient::Failure::http(reply.status, reply.body);
    co_return ClassicProfileXML::detail(reply.body, id);
}

QCoro::Task<> unscope(std::shared_ptr<PlatformClient> client, QString id) {
    const QString path = profilePath(id);
    const PlatformClient::ClassicReply reply = co_await client->classicXML(
        QByteArrayLiteral("PUT"), path, QString::fromLatin1(ClassicProfileXML::emptyScopeBody));
    if (reply.status != 200 && reply.status != 201)
        throw PlatformClient::Failure::http(reply.status, reply.body);
    const SourceProfile back = co_await profile(client, id);
    if (back.scope.isScoped())
        throw PlatformClient::Failure::http(
            200,
            QStringLiteral("Jamf Pro accepted the change, but the profile still reads back as scoped: ") +
                back.scope.summary() + QLatin1Char('.'));
}

} // namespace ClassicProfiles
