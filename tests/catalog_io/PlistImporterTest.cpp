#include "catalog_io/PlistImporter.h"

#include "model/PlistCodec.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

using namespace PlistImporter;

namespace {

QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(TESSELLON_TEST_DATA "/export/import/") + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return f.readAll();
}

template <typename F> QString errorOf(F&& f) {
    try {
        f();
    } catch (const ImportError& e) {
        return "ImportError: " + e.message();
    } catch (const PlistCodec::DecodeError& e) {
        return "DecodeError: " + e.message();
    }
    return QStringLiteral("(no error)");
}

QByteArray plist(const QString& body) {
    return (QString::fromLatin1(PlistCodec::header) + body + "\n</plist>\n").toUtf8();
}

// A signer made for this test run only: a fresh RSA key and a self-signed
// certificate. Nothing about it is trusted; the importer must not care.
class ThrowawaySigner {
public:
    ThrowawaySigner() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Throwaway"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~ThrowawaySigner() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    QByteArray sign(const QByteArray& content, unsigned flags = 0) const {
        BIO* in = BIO_new_mem_buf(content.constData(), int(content.size()));
        CMS_ContentInfo* cms = CMS_sign(cert, key, nullptr, in, CMS_BINARY | flags);
        BIO_free(in);
        return der(cms);
    }

    QByteArray encrypt(const QByteArray& content) const {
        STACK_OF(X509)* recipients = sk_X509_new_null();
        sk_X509_push(recipients, cert);
        BIO* in = BIO_new_mem_buf(content.constData(), int(content.size()));
        CMS_ContentInfo* cms = CMS_encrypt(recipients, in, EVP_aes_128_cbc(), CMS_BINARY);
        BIO_free(in);
        sk_X509_free(recipients);
        return der(cms);
    }

private:
    static QByteArray der(CMS_ContentInfo* cms) {
        EXPECT_NE(cms, nullptr);
        BIO* out = BIO_new(BIO_s_mem());
        i2d_CMS_bio(out, cms);
        char* data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        QByteArray bytes(data, int(size));
        BIO_free(out);
        CMS_ContentInfo_free(cms);
        return bytes;
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

const ThrowawaySigner& signer() {
    static const ThrowawaySigner instance;
    return instance;
}

const QString bothKept = QStringLiteral("%1 has both %2 (deprecated) and %3; both were kept. Remove %2.");

} // namespace

TEST(PlistImporter, ImportsEveryFormOfFile) {
    const struct {
        QString file;
        std::optional<Domain> hint;
        QMap<Domain, ConfigDict> domains;
        QStringList warnings;
    } cases[] = {
        {"setupmanager.plist",
         std::nullopt,
         {{Domain::setupManager,
           ConfigDict{{"enrollmentActions",
                       ConfigArray{ConfigDict{{"label", "Chrome"}, {"installomator", "googlechromepkg"}}}},
                      {"userID", "old"},
                      {"enrollmentUserID", "new"},
                      {"PayloadUUID", "kept-in-a-plain-list"},
                      {"computerID", 42}}}},
         {"Setup Manager: renamed deprecated jssID to computerID.",
          bothKept.arg("Setup Manager", "userID", "enrollmentUserID")}},
        {"setupchecklist.plist",
         std::nullopt,
         {{Domain::setupChecklist,
           ConfigDict{
               {"title", "Welcome aboard"},
               {"steps",
                ConfigArray{
                    ConfigDict{{"identifier", "mail"}, {"actionButtonLabel", "Old"}, {"buttonLabel", "New"}},
                    "not a step",
                    ConfigDict{
                        {"kind", "browser"}, {"identifier", "web"}, {"buttonScript", "/usr/local/bin/go"}}}},
               {"accentColor", "#ff0000"}}}},
         {bothKept.arg("Step 1", "actionButtonLabel", "buttonLabel"),
          "Step 3: renamed deprecated actionButtonScript to buttonScript.",
          "Step 3 uses the deprecated kind \"browser\"; it was kept as-is."}},
        {"welcome.plist",
         std::nullopt,
         {{Domain::welcome, ConfigDict{{"titleFont", "Avenir"}, {"title", "Hello"}}}},
         {}},
        // A hint decides a plain list's domain, whatever its keys say.
        {"welcome.plist",
         Domain::setupManager,
         {{Domain::setupManager,
           ConfigDict{{"completed", true}, {"titleFont", "Avenir"}, {"title", "Hello"}}}},
         {}},
        {"several-payloads.mobileconfig",
         Domain::setupChecklist,
         {{Domain::setupManager, ConfigDict{{"title", "Second"},
                                            {"enrollmentActions", ConfigArray{}},
                                            {"enrollmentUserID", "jdoe"}}},
          {Domain::welcome, ConfigDict{{"showWelcome", true}}}},
         {"Skipped PayloadContent entry 2: not a <dict>.",
          "Skipped payload of type com.apple.dock: not a Setup Manager, Setup Checklist, or Welcome payload.",
          "Skipped payload of type (missing): not a Setup Manager, Setup Checklist, or Welcome payload.",
          "Setup Manager appears more than once; the later payload replaced the earlier one.",
          "Setup Manager: renamed deprecated userID to enrollmentUserID."}},
        {"legacy-mcx.mobileconfig",
         std::nullopt,
         {{Domain::setupChecklist,
           ConfigDict{{"title", "Late"}, {"steps", ConfigArray{}}, {"message", "Later"}}},
          {Domain::welcome, ConfigDict{{"titleFont", "Avenir"}}}},
         {"Skipped legacy MCX domain com.example.other.",
          "Legacy MCX domain com.jamf.setup.welcome has no Forced <array>; skipped.",
          "Legacy MCX domain com.jamf.setupmanager has no Forced <array>; skipped."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Result result = importData(fixture(c.file), c.hint);
        EXPECT_EQ(result.domains.keys(), c.domains.keys());
        for (auto it = c.domains.cbegin(); it != c.domains.cend(); ++it)
            EXPECT_EQ(result.domains.value(it.key()), it.value());
        EXPECT_EQ(result.warnings, c.warnings);
    }
}

TEST(PlistImporter, SignedProfileImportsLikeItsContentWithTheNoticeFirst) {
    const QByteArray unsignedBytes = fixture("several-payloads.mobileconfig");
    const Result plain = importData(unsignedBytes);
    const Result signedResult = importData(signer().sign(unsignedBytes));

    EXPECT_EQ(signedResult.domains, plain.domains);
    ASSERT_EQ(signedResult.warnings.size(), plain.warnings.size() + 1);
    EXPECT_EQ(signedResult.warnings.first(), "The profile was signed; the signature was removed for editing. "
                                             "Jamf Pro signs profiles again on upload.");
    EXPECT_EQ(signedResult.warnings.mid(1), plain.warnings);

    const Unwrapped unwrapped = unwrapCMSIfSigned(signer().sign(unsignedBytes));
    EXPECT_TRUE(unwrapped.wasSigned);
    EXPECT_EQ(unwrapped.bytes, unsignedBytes);
    EXPECT_FALSE(unwrapCMSIfSigned(unsignedBytes).wasSigned);
    EXPECT_FALSE(unwrapCMSIfSigned({}).wasSigned);
}

TEST(PlistImporter, FailuresNameWhatWasWrong) {
    const QString profileNoArray = "<dict>\n\t<key>PayloadType</key>\n\t<string>Configuration</"
                                   "string>\n\t<key>PayloadContent</key>\n\t<dict/>\n</dict>";
    const QString onlyOthers =
        "<dict>\n\t<key>PayloadContent</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>PayloadType</key>\n\t\t\t"
        "<string>com.apple.wifi.managed</string>\n\t\t</dict>\n\t</array>\n</dict>";
    const QString legacyNoContent =
        "<dict>\n\t<key>PayloadContent</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>PayloadType</key>\n\t\t\t"
        "<string>com.apple.ManagedClient.preferences</string>\n\t\t</dict>\n\t</array>\n</dict>";
    const struct {
        QByteArray bytes;
        QString error;
    } cases[] = {
        {plist("<array/>"), "DecodeError: Expected a <plist> with a top-level <dict>."},
        {plist(profileNoArray), "ImportError: PayloadContent must be an <array> of payload dictionaries."},
        {plist("<dict>\n\t<key>PayloadType</key>\n\t<string>Configuration</string>\n</dict>"),
         "ImportError: PayloadContent must be an <array> of payload dictionaries."},
        {plist(onlyOthers),
         "ImportError: This profile contains no Setup Manager, Setup Checklist, or Welcome payload."},
        {plist(legacyNoContent), "ImportError: Legacy MCX payload is missing its PayloadContent <dict>."},
        {plist("<dict>\n\t<key>title</key>\n\t<string>x</string>\n</dict>"),
         "ImportError: Could not tell which product this plist configures. Expected enrollmentActions (Setup "
         "Manager), "
         "steps (Setup Checklist), or showWelcome / titleFont / languages (Welcome)."},
        {"0 is where this text file starts",
         "ImportError: This file looks signed but the signature envelope could not be read."},
        {signer().encrypt("<plist/>"),
         "ImportError: This file looks signed but the signature envelope could not be read."},
        {signer().sign(plist("<dict/>"), CMS_DETACHED),
         "ImportError: The signed profile has no readable content."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { importData(c.bytes); }), c.error) << c.bytes.left(60).toStdString();

    // Profiles are sorted by their payloads alone: the hint does not rescue one without ours.
    EXPECT_EQ(errorOf([&] { importData(plist(onlyOthers), Domain::welcome); }),
              "ImportError: This profile contains no Setup Manager, Setup Checklist, or Welcome payload.");
    // An empty file is not taken for a signed one; the reader reports it.
    EXPECT_TRUE(errorOf([] { importData({}); }).startsWith("DecodeError: "));
}

TEST(PlistImporter, DetectDomainTakesTheFirstTellingKey) {
    EXPECT_EQ(detectDomain({{"steps", ConfigArray{}}, {"enrollmentActions", "x"}}), Domain::setupManager);
    EXPECT_EQ(detectDomain({{"steps", 1}}), Domain::setupChecklist);
    for (const char* key : {"showWelcome", "titleFont", "languages"})
        EXPECT_EQ(detectDomain({{key, 1}}), Domain::welcome);
}

TEST(PlistImporter, ParseDomainXmlChecksTheListKey) {
    const QString noSteps =
        QString::fromUtf8(plist("<dict>\n\t<key>title</key>\n\t<string>x</string>\n</dict>"));
    EXPECT_EQ(parseDomainXML(noSteps, Domain::setupChecklist),
              (ConfigDict{{"title", "x"}, {"steps", ConfigArray{}}}));
    EXPECT_EQ(parseDomainXML(noSteps, Domain::setupManager),
              (ConfigDict{{"title", "x"}, {"enrollmentActions", ConfigArray{}}}));
    EXPECT_EQ(parseDomainXML(noSteps, Domain::welcome), (ConfigDict{{"title", "x"}}));

    const QString stepsText =
        QString::fromUtf8(plist("<dict>\n\t<key>steps</key>\n\t<string>x</string>\n</dict>"));
    EXPECT_EQ(errorOf([&] { parseDomainXML(stepsText, Domain::setupChecklist); }),
              "ImportError: steps must be an <array>.");
    EXPECT_EQ(errorOf([&] {
                  validated({{"enrollmentActions", 3}}, Domain::setupManager, "an array: [ … ]");
              }),
              "ImportError: enrollmentActions must be an array: [ … ].");
    EXPECT_EQ(validated({{"steps", 3}}, Domain::welcome, "x"), (ConfigDict{{"steps", 3}}));
    EXPECT_EQ(
        errorOf([] { parseDomainXML(QString::fromUtf8(plist("<string>x</string>")), Domain::welcome); }),
        "DecodeError: Expected a <plist> with a top-level <dict>.");
    // No normalization on this path: the user's own text is taken as written.
    const QString deprecated =
        QString::fromUtf8(plist("<dict>\n\t<key>jssID</key>\n\t<string>1</string>\n\t<key>enrollmentActions</"
                                "key>\n\t<array/>\n</dict>"));
    EXPECT_EQ(parseDomainXML(deprecated, Domain::setupManager),
              (ConfigDict{{"jssID", "1"}, {"enrollmentActions", ConfigArray{}}}));
}
