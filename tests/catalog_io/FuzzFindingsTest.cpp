#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "support/PlatformReading.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Inputs the fuzzers once broke the codecs with, and hostile documents (entity
// expansion, deep nesting): each must be refused with a message or read, and
// what is read must write and read back the same; a JSON input read as the project
// file is read must agree with the platform's parser.
namespace {
QList<QByteArray> findings(const char* codec) {
    QList<QByteArray> inputs;
    const QDir dir(QStringLiteral(TESSELLON_TEST_DATA "/catalog_io/fuzz/") + QLatin1StringView(codec));
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        inputs << f.readAll();
    }
    EXPECT_FALSE(inputs.isEmpty());
    return inputs;
}
} // namespace

TEST(FuzzFindings, JSONReadsBackWhatItAccepts) {
    for (const QByteArray& input : findings("json")) {
        EXPECT_EQ(platform_reading::disagreement(input).toStdString(), "") << input.toStdString();
        try {
            const ConfigValue v = JSONCodec::decode(QString::fromUtf8(input));
            EXPECT_EQ(JSONCodec::decode(JSONCodec::encode(v)), v) << input.toStdString();
        } catch (const JSONCodec::ParseError& e) {
            EXPECT_TRUE(e.message().endsWith(QLatin1StringView(")."))) << e.what();
        }
    }
}

TEST(FuzzFindings, PlistReadsBackWhatItAccepts) {
    for (const QByteArray& input : findings("plist")) {
        try {
            const ConfigValue v = PlistCodec::decode(input);
            if (!PlistCodec::findUnwritableText(v)) {
                EXPECT_EQ(PlistCodec::decode(PlistCodec::encodeData(v)), v) << input.toStdString();
            }
        } catch (const PlistCodec::DecodeError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}
