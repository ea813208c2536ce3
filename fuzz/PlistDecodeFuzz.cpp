// Arbitrary bytes into the property-list reader: it may refuse them, but never
// crash, hang or leak, and what it accepts must write and read back the same.
#include "model/PlistCodec.h"

#include "FuzzChecks.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigValue value;
    try {
        value = PlistCodec::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const PlistCodec::DecodeError& e) {
        if (e.message().isEmpty())
            std::abort();
        return 0;
    }
    // Text the writer cannot carry and NaN (equal to nothing) have no round trip.
    if (PlistCodec::findUnwritableText(value) || hasNaN(value))
        return 0;
    const ConfigValue again = PlistCodec::decode(PlistCodec::encodeData(value));
    if (!sameAfterRoundTrip(value, again))
        std::abort();
    return 0;
}
