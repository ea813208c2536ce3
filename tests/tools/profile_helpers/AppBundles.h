#pragma once

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <plist/plist.h>

// Application bundle folders for the inspector's tests: an Info.plist in the XML
// form our codec writes, or in the binary form macOS often stores.
namespace AppBundles {

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool makeXml(const QString& bundle, const ConfigDict& info) {
    return writeFile(bundle + "/Contents/Info.plist", PlistCodec::encodeData(ConfigValue(info)));
}

inline plist_t toPlist(const ConfigValue& value) {
    if (const QString* text = value.asString())
        return plist_new_string(text->toUtf8().constData());
    if (const qint64* number = value.asInt())
        return plist_new_uint(uint64_t(*number)); // read back as the signed value it was
    if (const bool* flag = value.asBool())
        return plist_new_bool(*flag);
    if (value.isArray()) {
        plist_t array = plist_new_array();
        for (const ConfigValue& item : value.array())
            plist_array_append_item(array, toPlist(item));
        return array;
    }
    plist_t dict = plist_new_dict();
    if (value.isDict())
        for (const auto& [key, item] : value.dict())
            plist_dict_set_item(dict, key.toUtf8().constData(), toPlist(item));
    return dict;
}

// The binary form macOS often stores (texts, integers, booleans, arrays, dictionaries).
inline QByteArray binary(const ConfigValue& value) {
    plist_t root = toPlist(value);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    const QByteArray bytes(bin, qsizetype(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return bytes;
}

inline bool makeBinary(const QString& bundle, const ConfigDict& info) {
    return writeFile(bundle + "/Contents/Info.plist", binary(ConfigValue(info)));
}

} // namespace AppBundles
