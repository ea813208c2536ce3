#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "support/LargeConfiguration.h"
#include "support/PlatformReading.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

QString parseError(const QString& text) {
    try {
        const ConfigValue v = JSONCodec::decode(text);
        return QStringLiteral("<no error>");
    } catch (const JSONCodec::ParseError& e) {
        return e.message();
    }
}

QString body(const ConfigValue& v) {
    QString text = JSONCodec::encode(v);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    text.chop(1);
    return text;
}

} // namespace

TEST(JSONCodecWriter, Scalars) {
    const struct {
        ConfigValue value;
        const char* text;
    } cases[] = {
        {ConfigValue(true), "true"},
        {ConfigValue(false), "false"},
        {ConfigValue(-42), "-42"},
        {ConfigValue(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
        {ConfigValue(1.0), "1.0"},
        {ConfigValue(0.1), "0.1"},
        {ConfigValue(-0.0), "-0.0"},
        {ConfigValue(100000.0), "100000.0"},
        {ConfigValue(123.456), "123.456"},
        {ConfigValue(0.0001), "0.0001"},
        {ConfigValue(1e-05), "1e-05"},
        {ConfigValue(1.5e20), "1.5e+20"},
        {ConfigValue(1e16), "1e+16"},
        {ConfigValue(std::nan("")), "0"},
        {ConfigValue(-std::numeric_limits<double>::infinity()), "0"},
        {ConfigValue(QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9, 500), Qt::OffsetFromUTC, 3600)),
         "\"2024-03-05T14:07:09Z\""},
        {ConfigValue(QByteArray("\x00\xffhi", 4)), "\"AP9oaQ==\""},
        {ConfigValue(QByteArray()), "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(body(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(JSONCodecWriter, QuoteEscapesOnlyQuotesBackslashAndControls) {
    const QString text = QStringLiteral("\t\n") + QChar(1) + QStringLiteral("/\r\"\\") + QChar(8) +
                         QChar(0x1b) + QChar(0x7f) + QStringLiteral("é😀");
    EXPECT_EQ(body(ConfigValue(text)), QStringLiteral("\"\\t\\n\\u0001/\\r\\\"\\\\\\u0008\\u001b") +
                                           QChar(0x7f) + QStringLiteral("é😀\""));
}

TEST(JSONCodecWriter, LayoutKeepsKeyOrderAndIndents) {
    const ConfigDict d{{"a", ConfigArray{}}, {"b", ConfigDict{}}, {"c", ConfigArray{ConfigValue(1)}}};
    EXPECT_EQ(JSONCodec::encode(ConfigValue(d)), "{\n"
                                                 "  \"a\": [],\n"
                                                 "  \"b\": {},\n"
                                                 "  \"c\": [\n"
                                                 "    1\n"
                                                 "  ]\n"
                                                 "}\n");

    const ConfigDict nested{
        {"zeta", ConfigDict{{"y", "1"}, {"x", ConfigArray{ConfigDict{{"k", true}}, "s"}}}}, {"alpha", 2}};
    EXPECT_EQ(body(ConfigValue(nested)), "{\n"
                                         "  \"zeta\": {\n"
                                         "    \"y\": \"1\",\n"
                                         "    \"x\": [\n"
                                         "      {\n"
                                         "        \"k\": true\n"
                                         "      },\n"
                                         "      \"s\"\n"
                                         "    ]\n"
                                         "  },\n"
                                         "  \"alpha\": 2\n"
                                         "}");
}

TEST(JSONCodecRoundTrip, WriterOutputReadsBackWithKeyOrder) {
    const ConfigDict inner{{"z", ""},
                           {"a \"quoted\" \\ key", QStringLiteral("line\nnext\ttab ") + QChar(2)},
                           {"ü", QStringLiteral("👨‍👩‍👧 e\u0301")}};
    const ConfigDict d{{"b", std::numeric_limits<qint64>::max()},
                       {"a", std::numeric_limits<qint64>::min()},
                       {"reals", ConfigArray{0.1, -0.0, 1e-300, 1.7976931348623157e308, 5e-324, 3.0}},
                       {"flags", ConfigArray{true, false}},
                       {"inner", inner},
                       {"empty", ConfigArray{ConfigDict{}, ConfigArray{}}}};
    const ConfigValue back = JSONCodec::decode(JSONCodec::encode(ConfigValue(d)));
    EXPECT_EQ(back, ConfigValue(d));
    EXPECT_EQ(back.dict().keys(), d.keys());
    EXPECT_TRUE(std::signbit(*back.dict().value("reals")->array().at(1).asReal()));

    // Escapes grow the text sixfold, well past the writer's first buffer.
    QString escapes;
    for (int i = 0; i < 5000; ++i)
        escapes += QChar(1) + QStringLiteral("\"a");
    const QString text = JSONCodec::encode(ConfigValue(ConfigArray{escapes, escapes}));
    EXPECT_EQ(text.count(QStringLiteral("\\u0001")), 10000);
    EXPECT_EQ(JSONCodec::decode(text), ConfigValue(ConfigArray{escapes, escapes}));
}

// The reader sees user-perceived characters, so the writer must not let a mark
// join the quote or an escape next to it.
TEST(JSONCodecRoundTrip, MarksNextToQuotesAndEscapesReadBack) {
    const QString acute(QChar(0x0301));
    const QString prepend(QChar(0x0600));
    const struct {
        QString text;
        const char* written; // without the quotes; empty when only the round trip matters
    } cases[] = {
        {acute + "x", "\\u0301x"},
        {"\n" + acute + acute, "\\n\\u0301\\u0301"},
        {"x" + prepend, "x\\u0600"},
        {prepend + prepend + "\t", "\\u0600\\u0600\\t"},
        {"\"" + acute, ""},
        {"\\" + acute + "\\", ""},
        {QStringLiteral("\t🏽"), "\\t\\ud83c\\udffd"},
        {"e" + acute + "\n", nullptr},            // a mark on a letter stays as it is
        {QStringLiteral("\té\n"), nullptr},       // so does a precomposed letter
        {QString(QChar(0xdc00)) + "\n", nullptr}, // and a lone surrogate, which has no escape
    };
    for (const auto& c : cases) {
        const QString text = body(ConfigValue(c.text));
        if (c.written && *c.written) {
            EXPECT_EQ(text, "\"" + QString::fromUtf8(c.written) + "\"") << c.written;
        } else if (!c.written) {
            EXPECT_FALSE(text.contains(QLatin1StringView("\\u0"))) << text.toStdString();
        }
        const ConfigDict asKey{{c.text, c.text}};
        try {
            EXPECT_EQ(JSONCodec::decode(JSONCodec::encode(ConfigValue(asKey))), ConfigValue(asKey))
                << text.toStdString();
        } catch (const JSONCodec::ParseError& e) {
            ADD_FAILURE() << text.toStdString() << ": " << e.what();
        }
    }
}

TEST(JSONCodecRoundTrip, DatesDataAndNonFiniteRealsDoNotComeBack) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    const ConfigDict d{{"date", when}, {"data", QByteArray("hi")}, {"nan", std::nan("")}};
    const ConfigDict expected{{"date", "2024-03-05T14:07:09Z"}, {"data", "aGk="}, {"nan", 0}};
    EXPECT_EQ(JSONCodec::decode(JSONCodec::encode(ConfigValue(d))), ConfigValue(expected));
}

TEST(JSONCodecParser, Values) {
    const struct {
        QString text;
        ConfigValue value;
    } cases[] = {
        {"3", ConfigValue(3)},
        {"-0", ConfigValue(0)},
        {"007", ConfigValue(7)},
        {"+5", ConfigValue(5)},
        {"3.0", ConfigValue(3.0)},
        {"3e0", ConfigValue(3.0)},
        {"1E3", ConfigValue(1000.0)},
        {".5", ConfigValue(0.5)},
        {"-2.", ConfigValue(-2.0)},
        {"9223372036854775807", ConfigValue(std::numeric_limits<qint64>::max())},
        {"-9223372036854775808", ConfigValue(std::numeric_limits<qint64>::min())},
        {"9223372036854775808", ConfigValue(9223372036854775808.0)},
        {"1e400", ConfigValue(std::numeric_limits<double>::infinity())},
        {"-1e-400", ConfigValue(-0.0)},
        {" true ", ConfigValue(true)},
        {"false", ConfigValue(false)},
        {"\"\"", ConfigValue(QString())},
        {R"("\"\\\/\b\f\n\r\t\u00e9\u00E9\q")",
         ConfigValue(QStringLiteral("\"\\/\b\f\n\r\téé") + QLatin1Char('q'))},
        {R"("\ud83d\ude00")", ConfigValue(QStringLiteral("😀"))},
        {"\"raw\ttab\nline\x01\"", ConfigValue(QStringLiteral("raw\ttab\nline\x01"))},
        {"[]", ConfigValue(ConfigArray{})},
        {" [ 1 , \"x\" , [ ] ] ", ConfigValue(ConfigArray{1, "x", ConfigArray{}})},
        {"{}", ConfigValue(ConfigDict{})},
        {"{\"b\": 1, \"a\": 2, \"b\": 3}", ConfigValue(ConfigDict{{"b", 3}, {"a", 2}})},
        // Every Unicode space is whitespace, CR LF included.
        {QStringLiteral("\u00a0\u2028\u3000\r\n{\u2003\"k\"\u00a0:\u205f1\r\n}\u000b\u000c"),
         ConfigValue(ConfigDict{{"k", 1}})},
    };
    for (const auto& c : cases) {
        try {
            const ConfigValue v = JSONCodec::decode(c.text);
            EXPECT_EQ(v, c.value) << c.text.toStdString();
            EXPECT_EQ(v.kind(), c.value.kind()) << c.text.toStdString();
        } catch (const JSONCodec::ParseError& e) {
            ADD_FAILURE() << c.text.toStdString() << ": " << e.what();
        }
    }
    EXPECT_EQ(JSONCodec::decode("{\"b\": 1, \"a\": 2, \"b\": 3}").dict().keys(), (QStringList{"b", "a"}));
}

TEST(JSONCodecParser, Errors) {
    const struct {
        QString text;
        const char* message;
    } cases[] = {
        {"", "The JSON ends too soon (line 1)."},
        {"   ", "The JSON ends too soon (line 1)."},
        {"\n\n", "The JSON ends too soon (line 3)."},
        {"[1, 2,]", "Unexpected ] (line 1)."},
        {"{\"a\": 1,}", "Expected a key in quotes (line 1)."},
        {"{1: 2}", "Expected a key in quotes (line 1)."},
        {"{\"a\"", "Expected : (line 1)."},
        {"{\"a\" 1}", "Expected : (line 1)."},
        {"{\n  \"a\": null\n}", "null is not a value a profile can hold; remove the key instead (line 2)."},
        {"nullx", "null is not a value a profile can hold; remove the key instead (line 1)."},
        {"1 2", "Unexpected text after the end of the JSON (line 1)."},
        {"true1", "Unexpected text after the end of the JSON (line 1)."},
        {"{}\n\n}", "Unexpected text after the end of the JSON (line 3)."},
        {R"("\uD83D")", "Bad \\u escape (line 1)."},
        {R"("\uD83D\u0041")", "Bad \\u escape (line 1)."},
        {R"("\uDC00")", "Bad \\u escape (line 1)."},
        {R"("\u12")", "Bad \\u escape (line 1)."},
        {R"("\u12)", "Bad \\u escape (line 1)."},
        {R"("\uD83D\uDE0")", "Bad \\u escape (line 1)."},
        {R"("\u00g0")", "Bad \\u escape (line 1)."},
        {"+", "Unexpected + (line 1)."},
        {"x", "Unexpected x (line 1)."},
        {"1.2.3", "Unexpected 1 (line 1)."},
        {"-", "Unexpected - (line 1)."},
        {"1e", "Unexpected 1 (line 1)."},
        {"tru", "Unexpected t (line 1)."},
        {"[\"a\",\n\n}", "Unexpected } (line 3)."},
        {"{\"a\": 1", "Missing } (line 1)."},
        {"{\"a\": 1\n\n", "Missing } (line 3)."},
        {"[1", "Missing ] (line 1)."},
        {"{\"a\": 1 \"b\": 2}", "Expected , or } (line 1)."},
        {"[1 2]", "Expected , or ] (line 1)."},
        {"[1:", "Expected , or ] (line 1)."},
        {"\"abc", "A string is missing its closing quote (line 1)."},
        {"\"abc\\", "A string is missing its closing quote (line 1)."},
        {"[\"a\nb\nc", "A string is missing its closing quote (line 3)."},
        {"{\n\"a\": \"x\ny\",\n\"b\": nope}", "Unexpected n (line 4)."},
        // CR LF ends a line like a line feed does.
        {"[\r\n1,\r\n]", "Unexpected ] (line 3)."},
        {"[\r1,\r]", "Unexpected ] (line 1)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseError(c.text), QString::fromUtf8(c.message)) << c.text.toStdString();
}

// Positions are user-perceived characters: a structural character with a mark
// joined to it is a different character, and text before it can absorb it.
TEST(JSONCodecParser, CharactersAreGraphemeClusters) {
    const QString acute(QChar(0x0301));
    const QString prepend(QChar(0x0600)); // joins the character after it
    const struct {
        QString text;
        QString result; // the string value, or the error message
    } cases[] = {
        {"\"x\"" + acute + "\"", "x\"" + acute},
        {"[\"x\"" + acute + "]", "A string is missing its closing quote (line 1)."},
        {"\"a\\" + acute + "b\"", "a\\" + acute + "b"},
        {"\"\\n" + acute + "\"", "n" + acute},
        {"\"\\u" + acute + "0041\"", "u" + acute + "0041"},
        {"\"\\u004" + QStringLiteral("1") + acute + "\"", "Bad \\u escape (line 1)."},
        {"\"" + prepend + "\"\"", prepend + "\""},
        {"\"" + prepend + "\\\"", prepend + "\\"},
        {"1" + acute, "Unexpected 1" + acute + " (line 1)."},
        {"12" + acute, "Unexpected text after the end of the JSON (line 1)."},
        {"true" + acute, "Unexpected t (line 1)."},
        {"{" + acute + "}", "Unexpected {" + acute + " (line 1)."},
        {"[1," + acute + "2]", "Expected , or ] (line 1)."},
        {"{\"a\":" + acute + "1}", "Expected : (line 1)."},
        {"[1]" + acute, "Expected , or ] (line 1)."},
        {prepend + "[1]", "Unexpected " + prepend + "[ (line 1)."},
        {"\"é\"", "é"},
        {"\"👨‍👩‍👧\"", "👨‍👩‍👧"},
    };
    for (const auto& c : cases) {
        QString got;
        try {
            const ConfigValue v = JSONCodec::decode(c.text);
            got = v.isString() ? v.string() : QStringLiteral("<not a string>");
        } catch (const JSONCodec::ParseError& e) {
            got = e.message();
        }
        EXPECT_EQ(got, c.result) << c.text.toStdString();
    }
    // A space with a mark is still whitespace.
    EXPECT_EQ(JSONCodec::decode(" " + acute + "1"), ConfigValue(1));
}

TEST(JSONCodecParser, NestingIsCapped) {
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
    };
    ConfigValue v = JSONCodec::decode(nested(JSONCodec::maxDepth));
    int depth = 0;
    for (; v.isArray() && !v.array().isEmpty(); v = v.array().first())
        ++depth;
    EXPECT_EQ(depth + 1, JSONCodec::maxDepth);
    EXPECT_EQ(parseError(nested(JSONCodec::maxDepth + 1)),
              "The JSON is nested more than 512 levels deep (line 1).");
    EXPECT_EQ(parseError("\n" + QString(200000, QLatin1Char('['))),
              "The JSON is nested more than 512 levels deep (line 2).");
    QString objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    EXPECT_EQ(parseError(objects), "The JSON is nested more than 512 levels deep (line 1).");
}

// The apply path refuses what decode lets through from \u escapes, naming the key.
TEST(JSONCodecParser, EscapedControlCharactersAreFoundBeforeStoring) {
    const ConfigValue decoded = JSONCodec::decode(R"({"a": {"ok": "tab\tline\n", "b": ["x\u0007"]}})");
    const auto unwritable = PlistCodec::findUnwritableText(decoded);
    ASSERT_TRUE(unwritable.has_value());
    EXPECT_EQ(unwritable->message(),
              "“a.b[0]” holds the control character U+0007, which a property list cannot carry.");
}

TEST(JSONCodecRoundTrip, LargeDocumentKeepsItsTextAndReadsBack) {
    // Pinned text: what the inspector shows must not change when the writer does.
    const ConfigValue value(largeConfiguration(3000));
    const QString text = JSONCodec::encode(value);
    EXPECT_EQ(text.size(), 688854);
    EXPECT_EQ(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString(),
              "01eee418f31ff320716febf0cd8e532482de321a7eeba6bebad23f7e64f00648");
    // Dates and data come back as texts, so the second writing is what must agree.
    const ConfigValue read = JSONCodec::decode(text);
    EXPECT_EQ(JSONCodec::encode(read), text);
    EXPECT_EQ(read.dict().keys(), value.dict().keys());
    EXPECT_EQ(read.dict().value(QStringLiteral("enrollmentActions"))->array().size(), 3000);
}

TEST(JSONCodecParser, AKeyGivenTwiceKeepsItsFirstPlaceAndLastValue) {
    for (int keys : {3, 20}) { // below and above the size where dictionaries index their keys
        SCOPED_TRACE(keys);
        QString text = QStringLiteral("{");
        QStringList expected;
        for (int i = 0; i < keys; ++i) {
            text += QStringLiteral("\"k%1\": %1, ").arg(i);
            expected << QStringLiteral("k%1").arg(i);
        }
        text += QStringLiteral("\"k1\": \"again\"}");
        const ConfigDict d = JSONCodec::decode(text).dict();
        EXPECT_EQ(d.keys(), expected);
        EXPECT_EQ(d.value(QStringLiteral("k1")), ConfigValue("again"));
        EXPECT_EQ(d.value(QStringLiteral("k0")), ConfigValue(0));
    }
}

// The reader scans strings many units at a time: whatever its place in such a
// block, an escape, a quote with a mark joined to it or the closing quote must be seen.
TEST(JSONCodecParser, ReadsEveryCharacterWhateverItsPlaceInALongString) {
    const QString plain(24, QLatin1Char('x'));
    const QString acute(QChar(0x0301));
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        SCOPED_TRACE(at);
        const QString before = plain.left(at), after = plain.mid(at);
        const auto read = [&](const QString& middle) {
            return JSONCodec::decode(QStringLiteral("  [\n    \"") + before + middle + after +
                                     QStringLiteral("\"\n  ]"));
        };
        EXPECT_EQ(read(QStringLiteral("\\\"\\n\\u0041")), ConfigValue(ConfigArray{before + "\"\nA" + after}));
        EXPECT_EQ(read(QStringLiteral("\"") + acute),
                  ConfigValue(ConfigArray{before + "\"" + acute + after}));
        // A backslash with a mark joined to it is no escape.
        EXPECT_EQ(read(QStringLiteral("\\") + acute),
                  ConfigValue(ConfigArray{before + "\\" + acute + after}));
        EXPECT_EQ(parseError(QStringLiteral("\"") + before),
                  "A string is missing its closing quote (line 1).");
        // A blank with a mark joined to it is still a blank.
        EXPECT_EQ(JSONCodec::decode(QStringLiteral("[") + QString(at + 1, QLatin1Char(' ')) + acute +
                                    QStringLiteral("1]")),
                  ConfigValue(ConfigArray{1}));
    }
}

// Documents at the edges of what the platform's parser reads: the project file's
// reading must refuse what it refuses and read the rest to the same values.
TEST(JSONCodecPlatformReading, AgreesWithThePlatformsParserAtItsEdges) {
    const QByteArray nested =
        QByteArray(JSONCodec::platformMaxDepth, '[') + QByteArray(JSONCodec::platformMaxDepth, ']');
    const QList<QByteArray> documents = {
        // numbers: leading zeros, signs, range, the platform's looser forms
        "[0]", "[-0]", "[01]", "[-01]", "[00]", "[+1]", "[-]", "[--1]", "[1.]", "[.5]", "[-.5]", "[.]",
        "[-.]", "[1.e5]", "[.e5]", "[e5]", "[1e]", "[1e+]", "[1E+05]", "[1e400]", "[-1e400]", "[1e-400]",
        "[0e400]", "[0.0e-400]", "[2.4e-324]", "[2.5e-324]", "[1e-320]", "[1.7976931348623157e308]",
        "[1.7976931348623159e308]", "[9223372036854775807]", "[9223372036854775808]",
        "[-9223372036854775808]", "[-9223372036854775809]", "[9007199254740993]", "[0x10]", "[1e9999999999]",
        "[0e-9999999999]",
        // whitespace JSON has and hasn't
        "[1 ]", "[1\t]", "[1\r\n]", "[1\v]", "[1\f]", "[1\xC2\xA0]", "[1\xC2\x85]", "[1\xE2\x80\xA8]",
        "[1\xE3\x80\x80]", "[1 \xCC\x81]", "[\"x\"\xCC\x81]", "[1]\x0b",
        // byte order marks
        "\xEF\xBB\xBF[1]", " \xEF\xBB\xBF[1]", "\xEF\xBB\xBF\xEF\xBB\xBF[1]", "[\xEF\xBB\xBF\"\"]",
        "[\"\xEF\xBB\xBF"
        "Acme\"]",
        "[\"\xEF\xBB\xBF\xEF\xBB\xBF"
        "A\"]",
        "[\"\xEF\xBB\xBF\\nA\"]", "{\"\xEF\xBB\xBFk\":1}", "[\"\\uFEFFAcme\"]",
        // escapes, surrogates, raw controls
        "[\"\\uD800\"]", "[\"\\uDC00x\"]", "[\"\\uD83D\\uDE00\"]", "[\"\\uDBFF\\u0041\"]",
        "[\"\\x\\'\\U0041\"]", "[\"\\u00G0\"]", "[\"\\u00\"]", "[\"a\x01\t\n\x1f\x7f\"]", "[\"\\\x01\"]",
        "[\"\\\xC3\"]", "[\"\\\\\xC3\"]", "[\"\\\xC3\xA9\"]", "[\"\\\xC3\\\xA9\"]", "[\"\xED\xA0\x80\"]",
        "[\"\xC0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xEF\xBF\xBD\xEF\xBF\xBF\"]",
        "[\"\xCC\x81x\xD8\x80\"]", QByteArray("[\"a\0b\"]", 7), QByteArray("[1]\0", 4),
        // structure
        "", " ", "1", "\"x\"", "true", "[1]x", "[1,]", "{\"a\":1,}", "{\"a\":1,\"a\":2}",
        "[null, true, false]", "[nul]", "[truex]", "{1:2}", "{\"a\"}", "[[],{}]", nested, "[" + nested + "]",
        "{\"a\":" + nested + "}"};
    for (const QByteArray& document : documents)
        EXPECT_EQ(platform_reading::disagreement(document).toStdString(), "") << document.toStdString();
}

// Random documents from the pieces where two readers part: escapes, surrogates (lone
// ones too), marks that join a quote or a blank, U+FEFF, U+2028, raw controls, every
// whitespace and numbers at the edges, now and then one that breaks the document.
TEST(JSONCodecPlatformReading, AgreesWithThePlatformsParserOnRandomDocuments) {
    const QList<QByteArray> blanks = {"", " ", "\t", "\n", "\r", "\r\n", "  \n    "};
    const QList<QByteArray> badBlanks = {"\v",           "\f",           "\xC2\xA0",
                                         "\xC2\x85",     "\xE2\x80\xA8", "\xE3\x80\x80",
                                         "\xEF\xBB\xBF", " \xCC\x81",    QByteArray(1, '\0')};
    const QList<QByteArray> pieces = {"a",
                                      "Acme",
                                      " ",
                                      "<key>",
                                      "\\n",
                                      "\\\"",
                                      "\\\\",
                                      "\\/",
                                      "\\b",
                                      "\\f",
                                      "\\r",
                                      "\\t",
                                      "\\u0041",
                                      "\\u00e9",
                                      "\\uFEFF",
                                      "\\u2028",
                                      "\\uD83D\\uDE00",
                                      "\\uD800",
                                      "\\uDFFF",
                                      "\\uDBFF\\u0041",
                                      "\\u0000",
                                      "\\x",
                                      "\\'",
                                      "\\U",
                                      "\\\x01",
                                      "\x01",
                                      "\x1f",
                                      "\x7f",
                                      "\t",
                                      "\n",
                                      "\r",
                                      "\xEF\xBB\xBF",
                                      "\xE2\x80\xA8",
                                      "\xCC\x81",
                                      "\xD8\x80",
                                      "\xE2\x80\x8D",
                                      "\xEF\xB8\x8F",
                                      "\xF0\x9F\x98\x80",
                                      "\xE6\x97\xA5\xE6\x9C\xAC",
                                      "\xEF\xBF\xBD",
                                      "\\\xC3",
                                      "\xC2\xA0"};
    const QList<QByteArray> badPieces = {"\xED\xA0\x80", "\xC3", "\\\xC3\xA9", "\\u12", "\\", "\xC0\xAF"};
    const QList<QByteArray> numbers = {"0",
                                       "-0",
                                       "1",
                                       "-1",
                                       "42",
                                       "0.5",
                                       "-0.0",
                                       "1.",
                                       ".5",
                                       "-.5",
                                       "1e5",
                                       "1E+05",
                                       "1e-5",
                                       "2.5e-324",
                                       "1e-320",
                                       "1.7976931348623157e308",
                                       "9223372036854775807",
                                       "9223372036854775808",
                                       "-9223372036854775809",
                                       "9007199254740993",
                                       "123456789012345678901234567890",
                                       "0e400"};
    const QList<QByteArray> badNumbers = {"01",     "-01",    "+1",       "1e400",
                                          "-1e400", "1e-400", "2.4e-324", "1e",
                                          ".",      "-",      "0x1",      "1.7976931348623159e308"};
    std::mt19937 random(35);
    const auto chance = [&](int perMille) { return int(random() % 1000) < perMille; };
    const auto pick = [&](const QList<QByteArray>& from) {
        return from.at(qsizetype(random() % from.size()));
    };
    const auto blank = [&] { return chance(4) ? pick(badBlanks) : pick(blanks); };
    const auto text = [&] {
        QByteArray out = "\"";
        for (int i = int(random() % 6); i > 0; --i)
            out += chance(8) ? pick(badPieces) : pick(pieces);
        return out + '"';
    };
    std::function<QByteArray(int)> value = [&](int depth) -> QByteArray {
        const int kind = int(random() % (depth < 4 ? 7 : 4));
        switch (kind) {
        case 0:
            return text();
        case 1:
            return chance(60) ? pick(badNumbers) : pick(numbers);
        case 2:
            return QList<QByteArray>{"true", "false", "null"}.at(qsizetype(random() % 3));
        case 3:
            return text();
        case 4:
        case 5: {
            QByteArray out = "{";
            for (int i = int(random() % 4); i > 0; --i)
                out += blank() + text() + blank() + ':' + blank() + value(depth + 1) + blank() +
                       (i > 1 ? "," : "");
            return out + blank() + '}';
        }
        default: {
            QByteArray out = "[";
            for (int i = int(random() % 4); i > 0; --i)
                out += blank() + value(depth + 1) + blank() + (i > 1 ? "," : "");
            return out + blank() + ']';
        }
        }
    };
    int accepted = 0;
    const int documents = 4000;
    for (int round = 0; round < documents; ++round) {
        QByteArray document = chance(50) ? "\xEF\xBB\xBF" : "";
        document += blank() + value(chance(30) ? 4 : 0) + blank();
        EXPECT_EQ(platform_reading::disagreement(document).toStdString(), "") << document.toStdString();
        accepted += QJsonDocument::fromJson(document).isNull() ? 0 : 1;
    }
    // Both kinds of document are met often enough to be compared.
    EXPECT_GT(accepted, documents / 4);
    EXPECT_LT(accepted, documents * 3 / 4);
}
