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

// Only text values, which is all an Info.plist fixture here needs.
inline bool makeBinary(const QString& bundle, const QList<std::pair<QString, QString>>& info) {
    plist_t root = plist_new_dict();
    for (const auto& [key, value] : info)
        plist_dict_set_item(root, key.toUtf8().constData(), plist_new_string(value.toUtf8().constData()));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    const QByteArray bytes(bin, qsizetype(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return writeFile(bundle + "/Contents/Info.plist", bytes);
}

} // namespace AppBundles
