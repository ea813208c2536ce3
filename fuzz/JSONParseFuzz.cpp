// Arbitrary text into the JSON parser: a refusal must carry the line suffix, and
// what it accepts must write and read back the same. The same bytes read as the
// project file is read must agree with the platform's parser.
#include "catalog_io/JSONCodec.h"

#include "FuzzChecks.h"
#include "support/PlatformReading.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!platform_reading::disagreement(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
             .isEmpty())
        std::abort();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ConfigValue value;
    try {
        value = JSONCodec::decode(text);
    } catch (const JSONCodec::ParseError& e) {
        if (!e.message().contains(QLatin1StringView(" (line ")) ||
            !e.message().endsWith(QLatin1StringView(").")))
            std::abort();
        return 0;
    }
    // An infinite real (1e400) is written as 0, so it has no round trip.
    if (hasNonFinite(value))
        return 0;
    if (!sameAfterRoundTrip(value, JSONCodec::decode(JSONCodec::encode(value))))
        std::abort();
    return 0;
}
