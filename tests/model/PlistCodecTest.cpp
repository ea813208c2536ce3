#include "model/PlistCodec.h"
#include "model/ConfigDict.h"
#include "model/PlistReader.h"
#include "support/LargeConfiguration.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(TESSELLON_TEST_DATA "/model/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray doc(const QByteArray& body) {
    return QByteArray(PlistCodec::header) + body + "\n</plist>\n";
}

QString decodeError(const QByteArray& bytes) {
    try {
        PlistCodec::decode(bytes);
    } catch (const PlistCodec::DecodeError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), e.message());
        return e.message();
    }
    return QStringLiteral("<no error>");
}

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// The value that tests/data/model/every-kind.plist holds.
ConfigValue everyKind() {
    const double inf = std::numeric_limits<double>::infinity();
    ConfigDict nestedItem{
        {"deep", ConfigArray{ConfigValue(QString::fromUtf8("日本語 🙂")), ConfigValue(ConfigArray{})}}};
    ConfigDict nested{{"b", ConfigArray{ConfigValue(nestedItem), ConfigValue("x")}}, {"a", 1}};
    return ConfigDict{
        {"zulu", QString::fromUtf8("Grüße & <tags> \"quoted\" 'single'")},
        {"alpha", ""},
        {"blanks", "  \t "},
        {"lines", "first\nsecond\r\nthird\r"},
        {"a&b<c>", true},
        {"off", false},
        {"integers",
         ConfigArray{0, 42, -7, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}},
        {"reals",
         ConfigArray{1.0, -3.0, 100000.0, 0.1, 0.0001, 1e-05, 1.5e+20, 1e-300, 1e16, -0.0, inf, -inf}},
        {"date", utc("2024-03-05T14:07:09Z")},
        {"data", QByteArray("hello\0world", 11)},
        {"long data",
         QByteArray("Tessellon binary blob with more than fifty-seven bytes, so base64 wraps elsewhere")},
        {"no data", QByteArray()},
        {"empty array", ConfigArray{}},
        {"empty dict", ConfigDict{}},
        {"nested", nested},
    };
}

} // namespace

TEST(PlistCodec, WritesGoldenDocumentOfEveryKind) {
    const QByteArray golden = fixture("every-kind.plist");
    const ConfigValue value = everyKind();
    EXPECT_EQ(PlistCodec::encodeData(value), golden);
    EXPECT_EQ(PlistCodec::encodeString(value), QString::fromUtf8(golden));
    const ConfigValue back = PlistCodec::decode(golden);
    EXPECT_EQ(back, value);
    EXPECT_EQ(back.dict().keys(), value.dict().keys());
    // -0.0 equals 0.0, so check the sign survived on its own.
    EXPECT_TRUE(std::signbit(*back.dict().path("reals")->array().at(9).asReal()));
}

TEST(PlistCodec, HeaderAndSmallDocuments) {
    EXPECT_EQ(qstrlen(PlistCodec::header), 164u);
    EXPECT_EQ(PlistCodec::encodeData(ConfigDict{}), doc("<dict/>"));
    EXPECT_EQ(PlistCodec::encodeData(ConfigDict{{"b", "1"}, {"a", ConfigArray{"x"}}}),
              doc("<dict>\n\t<key>b</key>\n\t<string>1</string>\n\t<key>a</key>\n\t<array>\n\t\t<string>x</"
                  "string>\n\t</array>\n</dict>"));
    EXPECT_EQ(PlistCodec::encodeData(ConfigValue("top")), doc("<string>top</string>"));
    EXPECT_EQ(PlistCodec::encodeData(ConfigArray{}), doc("<array/>"));
}

TEST(PlistCodec, RealAndDateTexts) {
    const struct {
        double value;
        const char* text;
    } reals[] = {
        {1.0, "1.0"},
        {-3.0, "-3.0"},
        {100000.0, "100000.0"},
        {1e-05, "1e-05"},
        {1.5e+20, "1.5e+20"},
        {1e-300, "1e-300"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {2.5e-7, "2.5e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
    };
    for (const auto& r : reals)
        EXPECT_EQ(PlistCodec::realText(r.value), QLatin1String(r.text)) << r.text;

    QDateTime withMs = utc("2024-03-05T14:07:09Z").addMSecs(987);
    EXPECT_EQ(PlistCodec::isoString(withMs), "2024-03-05T14:07:09Z");
    EXPECT_EQ(PlistCodec::isoString(QDateTime(QDate(2024, 3, 5), QTime(16, 7, 9), Qt::OffsetFromUTC, 7200)),
              "2024-03-05T14:07:09Z");
    EXPECT_EQ(PlistCodec::isoString(utc("1969-12-31T23:59:59Z").addMSecs(500)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(PlistCodec::isoString(utc("2000-02-29T00:00:00Z")), "2000-02-29T00:00:00Z");
}

TEST(PlistCodec, RoundTripsEdgeValues) {
    const QList<ConfigValue> values = {
        ConfigValue(""),
        ConfigValue("   "),
        ConfigValue("a\rb\r\nc"),
        ConfigValue(ConfigArray{ConfigArray{}, ConfigDict{}}),
        ConfigValue(ConfigDict{{"z", 1}, {"y", 2}, {"x", 3}}),
        ConfigValue(QByteArray()),
        ConfigValue(std::numeric_limits<double>::max()),
    };
    for (const ConfigValue& v : values)
        EXPECT_EQ(PlistCodec::decode(PlistCodec::encodeData(v)), v)
            << PlistCodec::encodeString(v).toStdString();

    const ConfigValue nan =
        PlistCodec::decode(PlistCodec::encodeData(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(nan.isReal());
    EXPECT_TRUE(std::isnan(*nan.asReal()));

    const QDateTime d = utc("2024-03-05T14:07:09Z");
    EXPECT_EQ(PlistCodec::decode(PlistCodec::encodeData(d.addMSecs(750))), ConfigValue(d));
}

TEST(PlistCodec, ReadsLenientScalarTexts) {
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const struct {
        const char* body;
        ConfigValue expected;
    } cases[] = {
        {"<integer> 42 \n\t</integer>", 42},
        {"<integer>+5</integer>", 5},
        // Every Unicode white space is trimmed, not only the four of XML: no-break,
        // em, ideographic spaces, the next-line and line separators, written or by reference.
        {"<integer>\u00a042\u2003</integer>", 42},
        {"<integer>&#160;-7&#x3000;</integer>", -7},
        {"<real>\u20281e3\u0085</real>", 1000.0},
        {"<real>\u202f-2.5\u00a0</real>", -2.5},
        {"<date>\u00a02024-03-05T14:07:09Z\u2009</date>", utc("2024-03-05T14:07:09Z")},
        {"<data>aGVs\u00a0bG8=\u3000</data>", QByteArray("hello")},
        {"<integer>4\u00a02</integer>", 0},
        {"<integer>0x10</integer>", 0},
        {"<integer>4.5</integer>", 0},
        {"<integer></integer>", 0},
        {"<integer>9223372036854775808</integer>", 0},
        {"<real>1e3</real>", 1000.0},
        {"<real> -2.5 </real>", -2.5},
        {"<real>inf</real>", std::numeric_limits<double>::infinity()},
        {"<real>1e400</real>", std::numeric_limits<double>::infinity()},
        {"<real>1e-400</real>", 0.0},
        {"<real>abc</real>", 0.0},
        {"<date>2024-03-05T14:07:09Z</date>", utc("2024-03-05T14:07:09Z")},
        {"<date>2024-03-05T16:07:09+02:00</date>", utc("2024-03-05T14:07:09Z")},
        {"<date>2024-03-05T14:07:09</date>", epoch},
        {"<date>2023-02-29T00:00:00Z</date>", epoch},
        {"<data>\n\t\taGVs\n\t\tbG8=\n\t</data>", QByteArray("hello")},
        {"<data>aGVsbG8</data>", QByteArray()},
        {"<data>a*Vsbg==</data>", QByteArray()},
        {"<true>ignored</true>", true},
        {"<string>  </string>", "  "},
        {"<string>a&amp;&#65;&#x42;&lt;&quot;</string>", "a&AB<\""},
        {"<string>one\r\ntwo\rthree</string>", "one\ntwo\nthree"},
        {"<string>x<![CDATA[<raw> & ]]>y<!-- note -->z</string>", "x<raw> & yz"},
        {"<string>outer<b>inner</b></string>", ""},
        {"<array><string>a</string><unknown/><integer>1</integer></array>", ConfigArray{"a", 1}},
        {"<dict><key>a</key><key>b</key><integer>1</integer></dict>", ConfigDict{{"b", 1}}},
        {"<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer><key>a</key><integer>3</"
         "integer></dict>",
         ConfigDict{{"a", 3}, {"b", 2}}},
        {"<dict><key>pending</key></dict>", ConfigDict{}},
        {"<array><string>a</string></array>", ConfigArray{"a"}},
        {"<string>first</string><string>second</string>", "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            EXPECT_EQ(PlistCodec::decode(doc(c.body)), c.expected);
        } catch (const PlistCodec::DecodeError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Foreign but well-formed prologues: no declaration, a DOCTYPE with an internal subset, a BOM.
    EXPECT_EQ(PlistCodec::decode("<plist><string>x</string></plist>"), ConfigValue("x"));
    EXPECT_EQ(PlistCodec::decode(
                  "\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE plist [<!ENTITY who \"world &amp; co\">"
                  "<!ELEMENT plist ANY>]><plist><string>hello &who;</string></plist>"),
              ConfigValue("hello world & co"));
    const char16_t wideText[] =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>ü</string></plist>";
    const QByteArray wide =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(wideText), sizeof wideText - 2);
    EXPECT_EQ(PlistCodec::decode(wide), ConfigValue(QString::fromUtf8("ü")));
}

TEST(PlistCodec, ReportsStructuralAndSyntaxErrors) {
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {doc("<array><key>k</key></array>"), "<key> outside of <dict>"},
        {doc("<key>k</key>"), "<key> outside of <dict>"},
        {doc("<dict><string>v</string></dict>"), "Value without a <key> inside <dict>"},
        {"<plist version=\"1.0\"></plist>", "Expected a <plist> with a top-level <dict>."},
        {"<plist><unknown/></plist>", "Expected a <plist> with a top-level <dict>."},
        {"", "XML syntax error near line 1: the document holds no element"},
        {"{\"json\": true}", "XML syntax error near line 1: text is not allowed before the first element"},
        {QByteArray("bplist00\xd1\x01\x02", 11),
         "XML syntax error near line 1: text is not allowed before the first element"},
        {"<plist>\n<dict>\n</array>\n</plist>",
         "XML syntax error near line 3: the end tag </array> does not match <dict>"},
        {"<plist>\n<dict>\n", "XML syntax error near line 3: the document ends too early"},
        {"<plist><string>a\x01</string></plist>",
         "XML syntax error near line 1: the character U+0001 is not allowed in XML"},
        {"<plist>\n\n<string>\xC3(</string></plist>",
         "XML syntax error near line 3: the bytes are not valid UTF-8"},
        {"<plist><string>&bogus;</string></plist>",
         "XML syntax error near line 1: the entity “bogus” is not defined"},
        {"<plist><string>&#1;</string></plist>",
         "XML syntax error near line 1: the character reference does not name an XML character"},
        {"<plist><string>]]></string></plist>", "XML syntax error near line 1: “]]>” is not allowed in text"},
        {"<plist a='1' a='2'/>", "XML syntax error near line 1: the attribute “a” is given twice"},
        {"<plist/><plist/>", "XML syntax error near line 1: extra content at the end of the document"},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><plist/>",
         "XML syntax error near line 1: the encoding “Shift_JIS” is not supported"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeError(c.bytes), QString::fromUtf8(c.message)) << c.bytes.toStdString();
}

TEST(PlistCodec, RefusesHostileDocuments) {
    // An external entity is never fetched, whatever it names.
    EXPECT_EQ(decodeError("<!DOCTYPE plist [<!ENTITY x SYSTEM "
                          "\"file:///etc/passwd\">]>\n<plist><string>&x;</string></plist>"),
              "XML syntax error near line 2: the external entity “x” is not resolved");

    // "Billion laughs": entities each twenty times the one before, nested as
    // deeply as allowed or less (from about 10 MB to 4 GB expanded): the reader
    // stops at the same small amount of work whatever the whole would come to.
    for (const int levels : {5, 7}) {
        QByteArray laughs = "<!DOCTYPE plist [<!ENTITY l0 \"lol\">";
        for (int i = 1; i <= levels; ++i) {
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
            for (int j = 0; j < 20; ++j)
                laughs += "&l" + QByteArray::number(i - 1) + ";";
            laughs += "\">";
        }
        laughs += "]><plist><string>&l" + QByteArray::number(levels) + ";</string></plist>";
        PlistReader::Work work;
        try {
            PlistReader::read(laughs, &work);
            ADD_FAILURE() << levels << " levels were read";
        } catch (const PlistCodec::DecodeError& e) {
            EXPECT_EQ(e.message(),
                      "XML syntax error near line 1: entity expansion exceeds the limit of 1048576 bytes");
        }
        EXPECT_GT(work.expandedBytes, PlistReader::entityBudget) << levels;
        // Nested text is charged again at each level it passes through, so
        // the last charge can at most double what was spent.
        EXPECT_LE(work.expandedBytes, 2 * PlistReader::entityBudget + 1) << levels;
        EXPECT_LE(work.entityReferences, PlistReader::entityBudget) << levels;
    }
    QByteArray chain = "<!DOCTYPE plist [<!ENTITY e0 \"x\">";
    for (int i = 1; i < 12; ++i)
        chain += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i - 1) + ";\">";
    EXPECT_EQ(decodeError(chain + "]><plist><string>&e11;</string></plist>"),
              "XML syntax error near line 1: entities are nested too deeply");
    EXPECT_EQ(
        decodeError(
            "<!DOCTYPE plist [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><plist><string>&a;</string></plist>"),
        "XML syntax error near line 1: the entity “a” refers to itself");
    EXPECT_EQ(
        decodeError(
            "<!DOCTYPE plist [<!ENTITY a \"&b\"><!ENTITY b \"x\">]>\n\n<plist><string>&a;</string></plist>"),
        "XML syntax error near line 3: the text of an entity is malformed");

    // Nesting: 512 containers read, 513 are refused; deep unknown elements do not recurse.
    auto nestedArrays = [](int depth) {
        return QByteArray("<plist>") + QByteArray("<array>").repeated(depth) +
               QByteArray("</array>").repeated(depth) + "</plist>";
    };
    ConfigValue deep = PlistCodec::decode(nestedArrays(PlistCodec::maxDepth));
    EXPECT_TRUE(deep.isArray());
    EXPECT_EQ(decodeError(nestedArrays(PlistCodec::maxDepth + 1)),
              "XML syntax error near line 1: nesting deeper than 512 levels");
    const int many = 200000;
    EXPECT_EQ(decodeError("<plist>" + QByteArray("<x>").repeated(many) + QByteArray("</x>").repeated(many) +
                          "</plist>"),
              "Expected a <plist> with a top-level <dict>.");
}

TEST(PlistCodec, FindsTextThatCannotBeWritten) {
    EXPECT_FALSE(PlistCodec::findUnwritableText(everyKind()).has_value());
    EXPECT_FALSE(PlistCodec::findUnwritableText(ConfigValue("tab\tline\ncr\r")).has_value());

    ConfigDict action{{"label", QString("ok")}, {"shell", QString("echo\x01")}};
    ConfigDict root{{"title", "x"}, {"enrollmentActions", ConfigValue::dicts({ConfigDict{}, action})}};
    auto found = PlistCodec::findUnwritableText(root);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->keyPath, "enrollmentActions[1].shell");
    EXPECT_FALSE(found->inKey);
    EXPECT_EQ(found->character, U'\x01');
    EXPECT_EQ(found->message(), "“enrollmentActions[1].shell” holds the control character U+0001, which a "
                                "property list cannot carry.");

    found = PlistCodec::findUnwritableText(ConfigDict{{"a", ConfigDict{{QString("b\x1f"), 1}}}});
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->inKey);
    EXPECT_EQ(found->message(),
              QString::fromUtf8(
                  "The key “a.b␟” holds the control character U+001F, which a property list cannot carry."));

    // U+0000 is found like any other, in a text and in a key, and the reader
    // would refuse what it lets through.
    const QString nul = QStringLiteral("Slack") + QChar(0) + QStringLiteral(".app");
    for (const ConfigValue& v : {ConfigValue(ConfigDict{{"name", nul}}), ConfigValue(ConfigDict{{nul, 1}})}) {
        found = PlistCodec::findUnwritableText(v);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->character, U'\0');
        EXPECT_TRUE(found->message().contains("the control character U+0000"))
            << found->message().toStdString();
        EXPECT_NE(decodeError(PlistCodec::encodeData(v)), "<no error>");
    }

    found = PlistCodec::findUnwritableText(ConfigValue(QString(QChar(0xFFFF))));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->message(), "The text holds the character U+FFFF, which a property list cannot carry.");

    // What the finder lets through, the reader accepts.
    ConfigValue risky(ConfigDict{{"cr\r", "a\rb"}, {"del\x7f", QString::fromUtf8("\u0085\u2028")}});
    EXPECT_FALSE(PlistCodec::findUnwritableText(risky).has_value());
    EXPECT_EQ(PlistCodec::decode(PlistCodec::encodeData(risky)), risky);
}

TEST(PlistCodec, LargeDocumentKeepsItsBytesAndReadsBack) {
    // Pinned bytes: exported files and saved projects must not change when the writer does.
    const ConfigValue value(largeConfiguration(3000));
    const QByteArray bytes = PlistCodec::encodeData(value);
    EXPECT_EQ(bytes.size(), 1109570);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "5699f4daa5a109518aad505ee4b5a186135b19c56577c98584201db0a99ea87b");
    EXPECT_EQ(PlistCodec::encodeString(value), QString::fromUtf8(bytes));
    EXPECT_EQ(PlistCodec::decode(bytes), value);
}

TEST(PlistCodec, AKeyGivenTwiceKeepsItsFirstPlaceAndLastValue) {
    for (int keys : {3, 20}) { // below and above the size where dictionaries index their keys
        SCOPED_TRACE(keys);
        QByteArray body = "<dict>";
        QStringList expected;
        for (int i = 0; i < keys; ++i) {
            body +=
                "<key>k" + QByteArray::number(i) + "</key><integer>" + QByteArray::number(i) + "</integer>";
            expected << QStringLiteral("k%1").arg(i);
        }
        body += "<key>k1</key><string>again</string></dict>";
        const ConfigDict d = PlistCodec::decode(doc(body)).dict();
        EXPECT_EQ(d.keys(), expected);
        EXPECT_EQ(d.value(QStringLiteral("k1")), ConfigValue("again"));
        EXPECT_EQ(d.value(QStringLiteral("k0")), ConfigValue(0));
    }
}

// The reader scans text many bytes at a time: whatever its place in such a block,
// a byte that ends a run, needs a rule or is refused must still be seen.
TEST(PlistCodec, ReadsEveryByteWhateverItsPlaceInALongText) {
    const QByteArray plain(40, 'x');
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        SCOPED_TRACE(at);
        const QByteArray before = plain.left(at), after = plain.mid(at);
        const QString b = QString::fromLatin1(before), a = QString::fromLatin1(after);
        const auto read = [&](const QByteArray& middle) {
            return PlistCodec::decode(doc("<string>" + before + middle + after + "</string>"));
        };
        EXPECT_EQ(read("&amp;"), ConfigValue(b + "&" + a));
        EXPECT_EQ(read("\r\n"), ConfigValue(b + "\n" + a));
        EXPECT_EQ(read("\t]"), ConfigValue(b + "\t]" + a));
        EXPECT_EQ(read("<![CDATA[<]]>"), ConfigValue(b + "<" + a));
        EXPECT_EQ(read("\xC3\xA9"), ConfigValue(b + QString::fromUtf8("é") + a));
        EXPECT_EQ(decodeError(doc("<string>" + before + "\x01" + after + "</string>")),
                  "XML syntax error near line 4: the character U+0001 is not allowed in XML");
        EXPECT_EQ(decodeError(doc("<string>" + before + "\xC3" + after + "</string>")),
                  "XML syntax error near line 4: the bytes are not valid UTF-8");
        EXPECT_EQ(decodeError(doc("<string>" + before + "]]>" + after + "</string>")),
                  "XML syntax error near line 4: “]]>” is not allowed in text");
        // The document may end anywhere, inside text or inside the end tag.
        EXPECT_EQ(decodeError(QByteArray(PlistCodec::header) + "<string>" + before + "</str"),
                  "XML syntax error near line 4: the document ends too early");
    }
    EXPECT_EQ(decodeError(doc("<array><string>x</strin></array>")),
              "XML syntax error near line 4: the end tag </strin> does not match <string>");
    EXPECT_EQ(decodeError(doc("<array><string>x</stringx></array>")),
              "XML syntax error near line 4: the end tag </stringx> does not match <string>");
    EXPECT_EQ(PlistCodec::decode(doc("<array><string>x</string \n></array>")), ConfigValue(ConfigArray{"x"}));
}
