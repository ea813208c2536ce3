// Both writers against the bytes they wrote before their buffers changed:
// random values of every kind, with the texts each writer escapes or treats
// apart, are written every way a caller can ask for, and the whole output is
// pinned by its hash. The values come from the standard's own definition of
// mt19937, so every platform draws the same ones.
#include "catalog_io/JSONCodec.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace {

class RandomValues {
public:
    ConfigValue value(int depth) {
        const unsigned kinds = depth >= 4 ? 6 : 8;
        switch (below(kinds)) {
        case 0:
            return ConfigValue(text());
        case 1:
            return ConfigValue(below(2) == 1);
        case 2:
            return ConfigValue(integer());
        case 3:
            return ConfigValue(real());
        case 4:
            return ConfigValue(QDateTime::fromMSecsSinceEpoch(
                qint64(m_random() % 400'000'000'000'000ULL) - 200'000'000'000'000LL, Qt::UTC));
        case 5: {
            QByteArray bytes(qsizetype(below(70)), Qt::Uninitialized);
            for (char& b : bytes)
                b = char(m_random());
            return ConfigValue(bytes);
        }
        case 6: {
            ConfigArray a;
            for (unsigned i = below(2) ? below(4) : below(12); i > 0; --i)
                a.append(value(depth + 1));
            return ConfigValue(std::move(a));
        }
        default:
            return ConfigValue(dict(depth));
        }
    }

    ConfigDict dict(int depth) {
        ConfigDict d;
        for (unsigned i = below(2) ? below(3) : below(10); i > 0; --i)
            d.insert(text(), value(depth + 1));
        return d;
    }

    unsigned below(unsigned n) { return unsigned(m_random() % n); }

private:
    // Mostly plain words, with markup, quotes, controls, carriage returns,
    // accents, combining marks next to what gets escaped, CJK, emoji, lone
    // surrogates and the two non-characters; short and long, so both the
    // unit-by-unit ends and any wide middle of a copy are crossed.
    QString text() {
        static const char16_t pieces[][4] = {
            u"a",      u"Z",      u"7",          u" ",          u"/",      u"&",      u"<",      u">",
            u"\"",     u"\\",     u"\t",         u"\n",         u"\r",     u"\x01",   u"\x1b",   u"\x7f",
            u"\u00e9", u"\u00a0", u"\u0301",     u"\u200d",     u"\u2028", u"\u65e5", u"\uffff", u"\ufffe",
            u"\xd800", u"\xdc00", u"\U0001f600", u"\U0001f3fd", u"ab",     u"xyz",
        };
        const unsigned length = below(4) == 0 ? below(60) : below(9);
        QString s;
        for (unsigned i = 0; i < length; ++i) {
            // Plain letters most of the time, as in real configurations.
            const unsigned pick = below(3) ? below(3) : below(std::size(pieces));
            s += QString::fromUtf16(pieces[pick]);
        }
        return s;
    }

    qint64 integer() {
        switch (below(4)) {
        case 0:
            return std::numeric_limits<qint64>::min() + qint64(below(3));
        case 1:
            return std::numeric_limits<qint64>::max() - qint64(below(3));
        case 2:
            return qint64(m_random() % 2001) - 1000;
        default:
            return qint64(m_random());
        }
    }

    double real() {
        switch (below(4)) {
        case 0: {
            static const double special[] = {0.0,
                                             -0.0,
                                             0.1,
                                             1e-5,
                                             1.5e20,
                                             1e16,
                                             123456789012345.6,
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::denorm_min(),
                                             std::numeric_limits<double>::max()};
            return special[below(std::size(special))];
        }
        case 1:
            return double(qint64(m_random() % 20001) - 10000) / 8;
        default:
            return std::bit_cast<double>(m_random());
        }
    }

    std::mt19937_64 m_random{31};
};

void add(QCryptographicHash& hash, const QString& text) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * 2));
}

} // namespace

TEST(WriterBytes, RandomValuesKeepTheirBytesEveryWayTheyAreWritten) {
    RandomValues random;
    QCryptographicHash json(QCryptographicHash::Sha256);
    QCryptographicHash plist(QCryptographicHash::Sha256);
    qsizetype jsonUnits = 0;
    qsizetype plistBytes = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        // A top-level dictionary with lists, as the inspector writes it piece by piece.
        ConfigDict top = random.dict(2);
        for (unsigned n = random.below(3); n > 0; --n) {
            ConfigArray list;
            for (unsigned k = random.below(5); k > 0; --k)
                list.append(random.value(1));
            top.insert(QStringLiteral("list") + QString::number(n), ConfigValue(std::move(list)));
        }
        for (const ConfigValue& value : {random.value(0), ConfigValue(top)}) {
            const QString jsonText = JSONCodec::encode(value);
            const QByteArray plistText = PlistCodec::encodeData(value);
            const QString jsonElement = JSONCodec::encodeElement(value);
            const QByteArray plistElement = PlistCodec::encodeElement(value);
            add(json, jsonText);
            add(json, jsonElement);
            plist.addData(plistText);
            plist.addData(plistElement);
            jsonUnits += jsonText.size() + jsonElement.size();
            plistBytes += plistText.size() + plistElement.size();

            // Element texts handed in give the same text as writing it whole.
            EXPECT_EQ(JSONCodec::encode(value,
                                        [](const QString&, const ConfigArray& elements) {
                                            QStringList texts;
                                            for (const ConfigValue& e : elements)
                                                texts.append(JSONCodec::encodeElement(e));
                                            return texts;
                                        }),
                      jsonText);
            EXPECT_EQ(PlistCodec::encodeData(value,
                                             [](const QString&, const ConfigArray& elements) {
                                                 QByteArrayList texts;
                                                 for (const ConfigValue& e : elements)
                                                     texts.append(PlistCodec::encodeElement(e));
                                                 return texts;
                                             }),
                      plistText);
            EXPECT_EQ(PlistCodec::encodeString(value), QString::fromUtf8(plistText));
        }
    }
    EXPECT_EQ(jsonUnits, 432318);
    EXPECT_EQ(plistBytes, 756008);
    EXPECT_EQ(json.result().toHex().toStdString(),
              "9dfdf73a5fa150c69762e443924e69b3c621520c9bbea922b759515a8bad6a27");
    EXPECT_EQ(plist.result().toHex().toStdString(),
              "9056ac6fa18fe0fbad6d4effad656b0c957de274e8cbd611de4ba431d0f728f3");
}
