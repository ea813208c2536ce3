#include "catalog_io/ExportPlanner.h"

#include "catalog_io/ChecklistSupportProfileExporter.h"
#include "catalog_io/GraphemeBoundaries.h"
#include "catalog_io/JSONCodec.h"
#include "catalog_io/JamfSchemaExporter.h"
#include "catalog_io/MobileconfigExporter.h"
#include "catalog_io/PlistExporter.h"
#include "model/PlistCodec.h"
#include "model/ProfileMetadata.h"
#include "model/ProjectModel.h"

#include <QMap>
#include <QStringView>

namespace ExportPlanner {

namespace {

constexpr qsizetype maxFileNameBytes = 255;

QList<Domain> inFixedOrder(const QSet<Domain>& domains) {
    QList<Domain> ordered;
    for (Domain domain : allDomains()) {
        if (domains.contains(domain))
            ordered.append(domain);
    }
    return ordered;
}

bool isReplaced(char32_t c) {
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'?':
    case U'*':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return true;
    default:
        break;
    }
    // Control and format characters, and the line and paragraph separators that count as newlines.
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

} // namespace

QList<PlistCodec::UnwritableText> unwritableMetadata(const ProfileMetadata& metadata) {
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("Display name"), metadata.displayName},
        {QStringLiteral("Organization"), metadata.organization},
        {QStringLiteral("Identifier prefix"), metadata.identifierPrefix}};
    QList<PlistCodec::UnwritableText> found;
    for (const auto& [title, text] : fields) {
        if (std::optional<PlistCodec::UnwritableText> bad =
                PlistCodec::findUnwritableText(ConfigValue(text))) {
            bad->keyPath = title;
            found.append(*bad);
        }
    }
    return found;
}

QList<File> files(ProjectModel& model, const QSet<Domain>& domains, const QSet<ExportFormat>& formats) {
    const QList<Domain> chosen = inFixedOrder(domains);
    QList<File> out;
    if (chosen.isEmpty())
        return out;
    // The profile fields reach every profile; a project file written elsewhere
    // can hold what the editor's fields never let in.
    if (formats.contains(ExportFormat::mobileconfig) || formats.contains(ExportFormat::checklistSupport)) {
        if (const QList<PlistCodec::UnwritableText> bad = unwritableMetadata(model.metadata());
            !bad.isEmpty())
            throw Refused(bad.first().message());
    }

    // Both the plain list and the profile carry a domain's export dictionary: made once for both.
    QMap<Domain, ConfigDict> settings;
    if (formats.contains(ExportFormat::plist) || formats.contains(ExportFormat::mobileconfig)) {
        for (Domain domain : chosen)
            settings.insert(domain, PlistExporter::exportDict(model, domain));
    }
    if (formats.contains(ExportFormat::plist)) {
        for (Domain domain : chosen)
            out.append({domainId(domain) + QStringLiteral(".plist"),
                        PlistCodec::encodeData(ConfigValue(settings.value(domain)))});
    }
    if (formats.contains(ExportFormat::mobileconfig)) {
        for (Domain domain : chosen) {
            const ConfigDict profile = MobileconfigExporter::profile(model, domain, settings.value(domain));
            out.append({profileFileName(model, domain), PlistCodec::encodeData(ConfigValue(profile))});
        }
    }
    if (formats.contains(ExportFormat::jamfSchema)) {
        for (Domain domain : chosen)
            out.append({domainId(domain) + QStringLiteral(".schema.json"),
                        JamfSchemaExporter::serialize(JamfSchemaExporter::manifest(domain))});
    }
    if (formats.contains(ExportFormat::checklistSupport) && domains.contains(Domain::setupChecklist))
        out.append({QString::fromUtf8(supportProfileFileName),
                    PlistCodec::encodeData(ConfigValue(ChecklistSupportProfileExporter::profile(model)))});
    return out;
}

bool isEmpty(const QSet<Domain>& domains, const QSet<ExportFormat>& formats) {
    if (domains.isEmpty())
        return true;
    for (ExportFormat format : formats)
        if (format != ExportFormat::checklistSupport || domains.contains(Domain::setupChecklist))
            return false;
    return true;
}

std::optional<QString> readBackProblem(const File& file) {
    try {
        if (file.name.endsWith(QLatin1String(".json")))
            JSONCodec::decode(QString::fromUtf8(file.data));
        else
            PlistCodec::decode(file.data);
    } catch (const UserFacingError& e) {
        return QStringLiteral("“%1” would not read back: %2").arg(file.name, e.message());
    }
    return std::nullopt;
}

QString sanitizedFileName(const QString& text) {
    QString replaced;
    replaced.reserve(text.size());
    for (char32_t c : QStringView(text).toUcs4()) {
        if (isReplaced(c))
            replaced += QLatin1Char('-');
        else
            replaced += QString::fromUcs4(&c, 1);
    }
    QString name = replaced.trimmed();
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && name.at(start) == QLatin1Char('.'))
        ++start;
    while (end > start && name.at(end - 1) == QLatin1Char('.'))
        --end;
    name = name.mid(start, end - start);
    return name.isEmpty() ? QStringLiteral("Brisvale Ondrel") : name;
}

QString fittedFileName(const QString& base, const QString& extension) {
    const qsizetype budget = maxFileNameBytes - extension.toUtf8().size();
    if (base.toUtf8().size() <= budget)
        return base + extension;
    GraphemeBoundaries boundaries(reinterpret_cast<const char16_t*>(base.utf16()), base.size());
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < base.size()) {
        const qsizetype next = boundaries.next(end);
        const qsizetype size = QStringView(base).mid(end, next - end).toUtf8().size();
        if (bytes + size > budget)
            break;
        bytes += size;
        end = next;
    }
    if (end == 0) {
        // One character longer than the whole budget: cut between code points instead.
        while (end < base.size()) {
            const qsizetype next =
                base.at(end).isHighSurrogate() && end + 1 < base.size() ? end + 2 : end + 1;
            bytes += QStringView(base).mid(end, next - end).toUtf8().size();
            if (bytes > budget)
                break;
            end = next;
        }
    }
    return base.left(end) + extension;
}

QString profileFileName(const ProjectModel& model, Domain domain) {
    const QString extension = QStringLiteral(".mobileconfig");
    const QString base = sanitizedFileName(MobileconfigExporter::displayName(model, domain));
    // The product's suffix is what tells the three profiles apart: a long display name is
    // cut before it, never through it.
    const QString suffix = QStringLiteral(" - ") + MobileconfigExporter::productName(domain);
    if (base.size() > suffix.size() && base.endsWith(suffix))
        return fittedFileName(base.chopped(suffix.size()), suffix + extension);
    return fittedFileName(base, extension);
}

bool containsLocalizedValues(const ConfigDict& dict) {
    for (const auto& entry : dict) {
        if (entry.value.isLocalizedDict())
            return true;
        const ConfigArray* array = entry.value.asArray();
        if (!array)
            continue;
        for (const ConfigValue& element : *array) {
            const ConfigDict* item = element.asDict();
            if (!item)
                continue;
            for (const auto& inner : *item) {
                if (inner.value.isLocalizedDict())
                    return true;
            }
        }
    }
    return false;
}

QList<Domain> domainsWithLocalizedValues(const ProjectModel& model, const QSet<Domain>& domains) {
    QList<Domain> out;
    for (Domain domain : inFixedOrder(domains)) {
        if (containsLocalizedValues(model.configuration(domain)))
            out.append(domain);
    }
    return out;
}

} // namespace ExportPlanner
