#include "BinaryPlist.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* p) const { std::free(p); }
};
using CString = std::unique_ptr<char, CFree>;

QString takeString(char* raw) {
    CString owned(raw);
    return raw ? QString::fromUtf8(raw) : QString();
}

// Converts one libplist node; none for a node of no property-list case or a
// tree nested deeper than the XML reader accepts.
std::optional<ConfigValue> convert(plist_t node, int depth) {
    if (!node || depth > PlistCodec::maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return ConfigValue(b != 0);
    }
    case PLIST_UINT: {
        // Binary plists store signed 64-bit integers; libplist hands back the bits.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return ConfigValue(qint64(u));
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return ConfigValue(qint64(u));
    }
    case PLIST_REAL: {
        double r = 0;
        plist_get_real_val(node, &r);
        return ConfigValue(r);
    }
    case PLIST_STRING: {
        char* raw = nullptr;
        plist_get_string_val(node, &raw);
        return ConfigValue(takeString(raw));
    }
    case PLIST_KEY: {
        char* raw = nullptr;
        plist_get_key_val(node, &raw);
        return ConfigValue(takeString(raw));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        return ConfigValue(epoch.addSecs(sec).addMSecs(usec / 1000));
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        CString owned(raw);
        if (length > uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        return ConfigValue(QByteArray(raw, qsizetype(length)));
    }
    case PLIST_ARRAY: {
        ConfigArray array;
        const uint32_t n = plist_array_get_size(node);
        array.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            array.append(std::move(*item));
        }
        return ConfigValue(std::move(array));
    }
    case PLIST_DICT: {
        ConfigDict dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        std::unique_ptr<void, CFree> ownedIter(it);
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &rawKey, &value);
            if (!value) {
                std::free(rawKey);
                break;
            }
            const QString key = takeString(rawKey);
            auto converted = convert(value, depth + 1);
            if (!converted)
                return std::nullopt;
            dict.insert(key, std::move(*converted));
        }
        return ConfigValue(std::move(dict));
    }
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}
} // namespace

namespace BinaryPlist {

bool isBinary(const QByteArray& bytes) {
    return bytes.startsWith("bplist00");
}

std::optional<ConfigValue> decode(const QByteArray& bytes) {
    if (!isBinary(bytes) || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    PlistPtr owned(root);
    return convert(root, 0);
}

} // namespace BinaryPlist
