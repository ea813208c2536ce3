#include "catalog_io/PlistImporter.h"

#include "catalog_io/MobileconfigExporter.h"
#include "model/PlistCodec.h"
#include "platform/LazyLibrary.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <memory>

namespace PlistImporter {

namespace {

const QString signedNotice = QStringLiteral("The profile was signed; the signature was removed for editing. "
                                            "Jamf Pro signs profiles again on upload.");

ConfigDict topLevelDict(const ConfigValue& value) {
    if (!value.isDict())
        throw PlistCodec::DecodeError(QStringLiteral("Expected a <plist> with a top-level <dict>."));
    return value.dict();
}

void renameDeprecated(ConfigDict& dict, const QString& oldKey, const QString& newKey, const QString& subject,
                      QStringList& warnings) {
    if (!dict.contains(oldKey))
        return;
    if (dict.contains(newKey)) {
        warnings << QStringLiteral("%1 has both %2 (deprecated) and %3; both were kept. Remove %2.")
                        .arg(subject, oldKey, newKey);
        return;
    }
    const ConfigValue value = *dict.value(oldKey);
    dict.remove(oldKey);
    dict.set(newKey, value);
    warnings << QStringLiteral("%1: renamed deprecated %2 to %3.").arg(subject, oldKey, newKey);
}

// OpenSSL's libcrypto is loaded the first time a file looks signed rather than at
// start-up: mapping and relocating it made every launch wait, for the rare signed import.
#define CRYPTO_FUNCTIONS(F)                                                                                  \
    F(BIO_new_mem_buf)                                                                                       \
    F(BIO_free)                                                                                              \
    F(d2i_CMS_bio)                                                                                           \
    F(CMS_ContentInfo_free)                                                                                  \
    F(CMS_get0_type)                                                                                         \
    F(CMS_get0_content)                                                                                      \
    F(OBJ_obj2nid)                                                                                           \
    F(ASN1_STRING_length)                                                                                    \
    F(ASN1_STRING_get0_data)                                                                                 \
    F(ERR_clear_error)

struct Crypto {
#define CRYPTO_DECLARE(name) decltype(&::name) name = nullptr;
    CRYPTO_FUNCTIONS(CRYPTO_DECLARE)
#undef CRYPTO_DECLARE
    bool loaded = false;
};

// Once for the process; `loaded` is false when the library or a function is missing.
const Crypto& crypto() {
    static const Crypto library = [] {
        Crypto c;
        LazyLibrary lib(QStringLiteral("crypto"), 3);
#define CRYPTO_RESOLVE(name) lib.resolve(c.name, #name);
        CRYPTO_FUNCTIONS(CRYPTO_RESOLVE)
#undef CRYPTO_RESOLVE
        c.loaded = lib.complete();
        return c;
    }();
    return library;
}

struct CmsDeleter {
    void operator()(CMS_ContentInfo* cms) const { crypto().CMS_ContentInfo_free(cms); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { crypto().BIO_free(bio); }
};

} // namespace

Unwrapped unwrapCMSIfSigned(const QByteArray& bytes) {
    if (bytes.isEmpty() || quint8(bytes.at(0)) != 0x30)
        return {bytes, false};

    const Crypto& c = crypto();
    if (!c.loaded)
        throw ImportError(QStringLiteral("This file looks signed, and reading its signature envelope needs "
                                         "OpenSSL's libcrypto 3, which could not be loaded."));
    std::unique_ptr<BIO, BioDeleter> bio(c.BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    if (!bio)
        return {bytes, false};
    std::unique_ptr<CMS_ContentInfo, CmsDeleter> cms(c.d2i_CMS_bio(bio.get(), nullptr));
    if (!cms || c.OBJ_obj2nid(c.CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        c.ERR_clear_error();
        throw ImportError(
            QStringLiteral("This file looks signed but the signature envelope could not be read."));
    }
    ASN1_OCTET_STRING** content = c.CMS_get0_content(cms.get());
    if (!content || !*content || c.ASN1_STRING_length(*content) <= 0) {
        c.ERR_clear_error();
        throw ImportError(QStringLiteral("The signed profile has no readable content."));
    }
    const auto* data = reinterpret_cast<const char*>(c.ASN1_STRING_get0_data(*content));
    return {QByteArray(data, c.ASN1_STRING_length(*content)), true};
}

Result importData(const QByteArray& bytes, std::optional<Domain> hint) {
    const Unwrapped unwrapped = unwrapCMSIfSigned(bytes);
    const ConfigDict top = topLevelDict(PlistCodec::decode(unwrapped.bytes));

    Result result;
    if (unwrapped.wasSigned)
        result.warnings << signedNotice;

    const ConfigValue* type = top.find(QStringLiteral("PayloadType"));
    const ConfigValue* content = top.find(QStringLiteral("PayloadContent"));
    const bool isProfile = (type && type->isString() && type->string() == QLatin1String("Configuration")) ||
                           (content && content->isArray());
    if (isProfile) {
        unwrapProfile(top, result);
        if (result.domains.isEmpty())
            throw ImportError(QStringLiteral(
                "This profile contains no Setup Manager, Setup Checklist, or Welcome payload."));
        return result;
    }
    const Domain domain = hint ? *hint : detectDomain(top);
    result.domains.insert(domain, normalize(top, domain, result.warnings));
    return result;
}

void unwrapProfile(const ConfigDict& profile, Result& into) {
    const ConfigValue* content = profile.find(QStringLiteral("PayloadContent"));
    if (!content || !content->isArray())
        throw ImportError(QStringLiteral("PayloadContent must be an <array> of payload dictionaries."));

    int number = 0;
    for (const ConfigValue& entry : content->array()) {
        ++number;
        const ConfigDict* payload = entry.asDict();
        if (!payload) {
            into.warnings << QStringLiteral("Skipped PayloadContent entry %1: not a <dict>.").arg(number);
            continue;
        }
        const ConfigValue* typeValue = payload->find(QStringLiteral("PayloadType"));
        const QString type = typeValue && typeValue->isString() ? typeValue->string() : QString();
        if (type == QLatin1String("com.apple.ManagedClient.preferences")) {
            unwrapLegacy(*payload, into);
            continue;
        }
        if (const auto domain = domainFromRaw(type)) {
            ConfigDict settings;
            for (const auto& pair : *payload) {
                if (!pair.key.startsWith(QLatin1String("Payload")))
                    settings.insert(pair.key, pair.value);
            }
            addDomain(*domain, settings, into);
            continue;
        }
        into.warnings
            << QStringLiteral(
                   "Skipped payload of type %1: not a Setup Manager, Setup Checklist, or Welcome payload.")
                   .arg(type.isEmpty() ? QStringLiteral("(missing)") : type);
    }
}

void unwrapLegacy(const ConfigDict& payload, Result& into) {
    const ConfigValue* content = payload.find(QStringLiteral("PayloadContent"));
    if (!content || !content->isDict())
        throw ImportError(QStringLiteral("Legacy MCX payload is missing its PayloadContent <dict>."));

    for (const auto& entry : content->dict()) {
        const auto domain = domainFromRaw(entry.key);
        if (!domain) {
            into.warnings << QStringLiteral("Skipped legacy MCX domain %1.").arg(entry.key);
            continue;
        }
        const ConfigDict* settings = entry.value.asDict();
        const ConfigValue* forced = settings ? settings->find(QStringLiteral("Forced")) : nullptr;
        if (!forced || !forced->isArray()) {
            into.warnings
                << QStringLiteral("Legacy MCX domain %1 has no Forced <array>; skipped.").arg(entry.key);
            continue;
        }
        ConfigDict merged;
        for (const ConfigValue& element : forced->array()) {
            const ConfigDict* forcedEntry = element.asDict();
            const ConfigValue* preferences =
                forcedEntry ? forcedEntry->find(QStringLiteral("mcx_preference_settings")) : nullptr;
            if (!preferences || !preferences->isDict())
                continue;
            for (const auto& pair : preferences->dict())
                merged.set(pair.key, pair.value);
        }
        addDomain(*domain, merged, into);
    }
}

void addDomain(Domain domain, const ConfigDict& dict, Result& into) {
    if (into.domains.contains(domain))
        into.warnings << QStringLiteral(
                             "%1 appears more than once; the later payload replaced the earlier one.")
                             .arg(MobileconfigExporter::payloadDisplayName(domain));
    into.domains.insert(domain, normalize(dict, domain, into.warnings));
}

Domain detectDomain(const ConfigDict& dict) {
    if (dict.contains(QStringLiteral("enrollmentActions")))
        return Domain::setupManager;
    if (dict.contains(QStringLiteral("steps")))
        return Domain::setupChecklist;
    if (dict.contains(QStringLiteral("showWelcome")) || dict.contains(QStringLiteral("titleFont")) ||
        dict.contains(QStringLiteral("languages")))
        return Domain::welcome;
    throw ImportError(QStringLiteral("Could not tell which product this plist configures. Expected "
                                     "enrollmentActions (Setup Manager), steps "
                                     "(Setup Checklist), or showWelcome / titleFont / languages (Welcome)."));
}

ConfigDict normalize(ConfigDict dict, Domain domain, QStringList& warnings) {
    switch (domain) {
    case Domain::setupManager:
        renameDeprecated(dict, QStringLiteral("jssID"), QStringLiteral("computerID"),
                         QStringLiteral("Setup Manager"), warnings);
        renameDeprecated(dict, QStringLiteral("userID"), QStringLiteral("enrollmentUserID"),
                         QStringLiteral("Setup Manager"), warnings);
        break;
    case Domain::setupChecklist: {
        dict.remove(QStringLiteral("statuses"));
        const ConfigValue* steps = dict.find(QStringLiteral("steps"));
        if (!steps || !steps->isArray())
            break;
        ConfigArray rebuilt;
        int position = 0;
        for (const ConfigValue& element : steps->array()) {
            ++position;
            const ConfigDict* stepDict = element.asDict();
            if (!stepDict) {
                rebuilt.append(element);
                continue;
            }
            ConfigDict step = *stepDict;
            const QString subject = QStringLiteral("Step %1").arg(position);
            renameDeprecated(step, QStringLiteral("actionButtonLabel"), QStringLiteral("buttonLabel"),
                             subject, warnings);
            renameDeprecated(step, QStringLiteral("actionButtonScript"), QStringLiteral("buttonScript"),
                             subject, warnings);
            const ConfigValue* kind = step.find(QStringLiteral("kind"));
            if (kind && kind->isString() && kind->string() == QLatin1String("browser"))
                warnings << subject +
                                QStringLiteral(" uses the deprecated kind \"browser\"; it was kept as-is.");
            rebuilt.append(ConfigValue(std::move(step)));
        }
        dict.set(QStringLiteral("steps"), ConfigValue(std::move(rebuilt)));
        break;
    }
    case Domain::welcome:
        dict.remove(QStringLiteral("completed"));
        break;
    }
    return dict;
}

ConfigDict parseDomainXML(const QString& text, Domain domain) {
    return validated(topLevelDict(PlistCodec::decode(text.toUtf8())), domain, QStringLiteral("an <array>"));
}

ConfigDict validated(ConfigDict dict, Domain domain, const QString& arrayWord) {
    QString listKey;
    if (domain == Domain::setupManager)
        listKey = QStringLiteral("enrollmentActions");
    else if (domain == Domain::setupChecklist)
        listKey = QStringLiteral("steps");
    else
        return dict;
    const ConfigValue* list = dict.find(listKey);
    if (!list) {
        dict.set(listKey, ConfigValue(ConfigArray{}));
        return dict;
    }
    if (!list->isArray())
        throw ImportError(listKey + QStringLiteral(" must be ") + arrayWord + QLatin1Char('.'));
    return dict;
}

} // namespace PlistImporter
