#include "PlistFile.h"

#include "model/PlistCodec.h"
#include "platform/BinaryPlist.h"

#include <QFile>

std::optional<ConfigValue> PlistFile::decode(const QByteArray& bytes) {
    if (BinaryPlist::isBinary(bytes))
        return BinaryPlist::decode(bytes);
    try {
        return PlistCodec::decode(bytes);
    } catch (const PlistCodec::DecodeError&) {
        return std::nullopt;
    }
}

std::optional<ConfigDict> PlistFile::readDictionary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<ConfigValue> root = decode(file.readAll());
    if (!root || !root->isDict())
        return std::nullopt;
    return root->dict();
}
